/*
 * Maps each error kind to its enumerator's name as a view of a string literal, so the result never
 * dangles.
 */
#include "engine/platform/http/http_error_kind.h"

namespace engine {

std::string_view ToString(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::None:
      return "None";
    case HttpErrorKind::Transport:
      return "Transport";
    case HttpErrorKind::Timeout:
      return "Timeout";
    case HttpErrorKind::Http:
      return "Http";
    case HttpErrorKind::Canceled:
      return "Canceled";
    case HttpErrorKind::InvalidRequest:
      return "InvalidRequest";
    case HttpErrorKind::Save:
      return "Save";
  }
  // Reached only by a value that matches none of the enumerators.
  return "Unknown";
}

}  // namespace engine
