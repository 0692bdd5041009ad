/*
 * Tells the two kinds of devil apart by fixed numbers.
 */
#pragma once
namespace marudo {

enum class EnemyTypeName { BossDevil = 0, NormalDevil = 1 };

}  // namespace marudo
