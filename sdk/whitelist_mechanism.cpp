/*
 * Asks the system for the launch intent of one Facebook package after another and stops at the
 * first found; the component constructed last is the one Instance returns, but the check itself
 * needs no instance.
 */
#include "sdk/whitelist_mechanism.h"

#include "engine/core/ref.h"
#include "engine/platform/device/system_services.h"

namespace Tarnwell::HyperCasual {
namespace {

engine::Ref<WhitelistMechanism> g_instance;

}  // namespace

WhitelistMechanism::WhitelistMechanism() { g_instance = engine::Ref<WhitelistMechanism>(this); }
WhitelistMechanism::~WhitelistMechanism() = default;

WhitelistMechanism* WhitelistMechanism::Instance() { return g_instance.get(); }

bool WhitelistMechanism::IsFbInstalled() {
  for (const char* package : {"com.facebook.orca", "com.facebook.mlite", "com.facebook.lite", "com.facebook.katana"}) {
    if (engine::SystemServices::GetLaunchIntentForPackage(package)) return true;
  }
  return false;
}

}  // namespace Tarnwell::HyperCasual
