/*
 * Turns a compiler-spelled signature into dotted category names by scanning text alone. The
 * parameter list is located first; the name is then read backwards from it to the return type,
 * split at "::" outside template arguments, joined with dots and finally cut into prefixes. Text
 * without a parameter list, or with nothing before it, yields an empty name and so an empty
 * category list.
 */
#include "framework/core/caller_categories.h"

#include <cctype>

namespace Velmora::FilteredLogger {
namespace {

bool IsIdentifierChar(char c) {
  // The cast matters for bytes above 127: std::isalnum is undefined for negative values, which a
  // plain char can hold.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Position of the '(' opening the function's own parameter list: the first one outside
// template arguments, skipping operator symbols ("operator()", "operator<<").
std::size_t FindParameterList(std::string_view text) {
  int angleDepth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The neighbouring characters must not belong to an identifier, so names like "my_operator" or
    // "operators" are scanned as plain text.
    if (c == 'o' && text.substr(i, 8) == "operator" && (i == 0 || !IsIdentifierChar(text[i - 1])) &&
        (i + 8 >= text.size() || !IsIdentifierChar(text[i + 8]))) {
      i += 8;
      while (i < text.size() && text[i] == ' ') ++i;
      if (text.substr(i, 2) == "()") {
        // Together with the loop's own step this passes both characters of "()", so the next '('
        // found is the real parameter list.
        i += 1;
        continue;
      }
      while (i < text.size() && text[i] != '(') ++i;
      if (i < text.size() && angleDepth == 0) return i;
      continue;
    }
    if (c == '<') ++angleDepth;
    else if (c == '>' && angleDepth > 0) --angleDepth;
    else if (c == '(' && angleDepth == 0) return i;
  }
  return std::string_view::npos;
}

// Drops "<...>" runs from a name segment.
std::string WithoutTemplateArguments(std::string_view segment) {
  std::string result;
  int depth = 0;
  // Operator names keep their angle brackets: "operator<<" stays whole, while "Map<int, Set<int>>"
  // becomes "Map".
  const bool isOperator = segment.substr(0, 8) == "operator";
  for (char c : segment) {
    if (!isOperator && c == '<') ++depth;
    else if (!isOperator && c == '>' && depth > 0) --depth;
    else if (depth == 0) result += c;
  }
  return result;
}

bool IsAnonymousSegment(std::string_view segment) {
  return segment == "{anonymous}" || segment == "(anonymous namespace)" ||
         segment == "<anonymous>" || segment.empty();
}

}  // namespace

std::string QualifiedNameFromSignature(std::string_view signature) {
  std::string text(signature);
  // clang spells the anonymous namespace with parentheses, which would look like a parameter list.
  for (std::size_t at; (at = text.find("(anonymous namespace)")) != std::string::npos;) {
    text.replace(at, 21, "{anonymous}");
  }
  const std::string_view view(text);
  const std::size_t open = FindParameterList(view);
  if (open == std::string_view::npos || open == 0) return {};

  // The name runs back from the parameter list to the space that ends the return type.
  std::size_t start = open;
  int depth = 0;
  // Spaces inside template arguments do not end the name: "void A::C<int, long>::M(int)" gives
  // "A::C<int, long>::M".
  while (start > 0) {
    const char c = view[start - 1];
    if (c == '>') ++depth;
    else if (c == '<' && depth > 0) --depth;
    else if (depth == 0 && (c == ' ' || c == '*' || c == '&')) break;
    --start;
  }
  const std::string_view name = view.substr(start, open - start);

  std::string qualified;
  depth = 0;
  std::size_t segmentStart = 0;
  const auto flush = [&](std::size_t end) {
    const std::string_view segment = name.substr(segmentStart, end - segmentStart);
    // Leaving before the dot is added means a skipped segment leaves no gap: "A::{anonymous}::f"
    // becomes "A.f".
    if (IsAnonymousSegment(segment)) return;
    const std::string clean = WithoutTemplateArguments(segment);
    if (clean.empty()) return;
    if (!qualified.empty()) qualified += '.';
    qualified += clean;
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<') ++depth;
    else if (c == '>' && depth > 0) --depth;
    else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      flush(i);
      segmentStart = i + 2;
      ++i;
    }
  }
  flush(name.size());
  return qualified;
}

std::vector<std::string> CategoriesFromSignature(std::string_view signature) {
  const std::string qualified = QualifiedNameFromSignature(signature);
  std::vector<std::string> categories;
  if (qualified.empty()) return categories;
  for (std::size_t dot = qualified.find('.'); dot != std::string::npos;
       dot = qualified.find('.', dot + 1)) {
    categories.push_back(qualified.substr(0, dot));
  }
  // The loop ends at the last dot, so the full name, or a name without dots, is added here.
  categories.push_back(qualified);
  return categories;
}

}  // namespace Velmora::FilteredLogger
