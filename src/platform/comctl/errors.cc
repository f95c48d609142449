/*
 * Each raiser throws com::Error through Raise, which fixes the source as TreeView, so even a
 * DataObject failure reports that name.
 */
#include "platform/comctl/errors.h"

#include "platform/com/error.h"
#include "platform/comctl/constants.h"

namespace comctl {
namespace {

// Never returning lets callers use a value right after the check that guards it, as GetData does
// with its text.
[[noreturn]] void Raise(int32_t number, const char16_t* description) {
  throw com::Error(number, u"TreeView", description);
}

}  // namespace

// Shares number and text with RaiseTooManyNodes.
void RaiseIndexOutOfBounds() { Raise(kErrIndexOutOfBounds, u"Index out of bounds"); }
void RaiseElementNotFound() { Raise(kErrElementNotFound, u"Element not found"); }
void RaiseKeyNotUnique() { Raise(kErrKeyNotUnique, u"Key is not unique in collection"); }
void RaiseNodeRemoved() { Raise(kErrNodeRemoved, u"Control has been deleted"); }
void RaiseInvalidArgument() { Raise(kErrInvalidArgument, u"Invalid procedure call or argument"); }
// The new node's Index would not fit the collection's 16-bit positions.
void RaiseTooManyNodes() { Raise(kErrIndexOutOfBounds, u"Index out of bounds"); }
void RaiseFormatMismatch() { Raise(kErrFormatMismatch, u"Specified format doesn't match format of data"); }

}  // namespace comctl
