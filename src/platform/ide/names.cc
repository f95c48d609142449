/*
 * Decides whether a text may serve as a VB name and, if not, words the reason for the user.
 * NameProblem tests the form of the name and then asks IsVbKeyword; it returns the first problem
 * found, or an empty string for a valid name. Throwing is left to RefuseName, so a caller can add
 * checks of its own, as the IDE does for names already in use. Nothing here keeps state.
 */
#include "platform/ide/names.h"

#include <algorithm>
#include <array>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"

namespace ide {
namespace {

// Reserved words that cannot name a project or a module (lower case,
// sorted). Functions of VB's own library (Error, Len, Input, Seek) are not
// reserved: a module may carry their names, as real projects do.
constexpr std::array<std::u16string_view, 121> kKeywords = {
    u"addressof", u"and", u"any", u"as", u"attribute", u"boolean", u"byref", u"byte", u"byval", u"call",
    u"case", u"cbool", u"cbyte", u"ccur", u"cdate", u"cdbl", u"cdec", u"cint", u"clng", u"close", u"const",
    u"csng", u"cstr", u"currency", u"cvar", u"cverr", u"date", u"debug", u"decimal", u"declare", u"defbool",
    u"defbyte", u"defcur", u"defdate", u"defdbl", u"defdec", u"defint", u"deflng", u"defobj", u"defsng",
    u"defstr", u"defvar", u"dim", u"do", u"double", u"each", u"else", u"elseif", u"empty", u"end", u"enum",
    u"eqv", u"erase", u"event", u"exit", u"false", u"for", u"friend", u"function", u"get", u"global", u"gosub",
    u"goto", u"if", u"imp", u"implements", u"in", u"integer", u"is", u"let", u"like", u"lock", u"long",
    u"loop", u"lset", u"me", u"mod", u"new", u"next", u"not", u"nothing", u"null", u"object", u"on", u"open",
    u"option", u"optional", u"or", u"paramarray", u"preserve", u"print", u"private", u"public", u"put",
    u"raiseevent", u"redim", u"rem", u"resume", u"return", u"rset", u"select", u"set", u"single", u"spc",
    u"static", u"step", u"stop", u"string", u"sub", u"tab", u"then", u"to", u"true", u"type", u"typeof",
    u"until", u"variant", u"wend", u"while", u"with", u"withevents"};

// ASCII alone counts, so a name with an accented letter is refused.
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool IsVbKeyword(std::u16string_view name) {
  std::u16string lower = com::LCase(name);
  // These two words are not in the table, so they are tested apart from the search.
  if (lower == u"write" || lower == u"xor") return true;
  // Needs the table sorted. Its declared size must also match the number of words: a larger one
  // would leave empty entries at the end and break the order.
  return std::binary_search(kKeywords.begin(), kKeywords.end(), std::u16string_view(lower));
}

std::u16string NameProblem(std::u16string_view name) {
  std::u16string quoted = u"'" + std::u16string(name) + u"'";
  // Must come first, because the next test reads name[0].
  if (name.empty()) return u"A name cannot be empty.";
  if (!IsAsciiLetter(name[0])) return quoted + u" is not a valid name: a name must begin with a letter.";
  for (char16_t c : name) {
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_') {
      return quoted + u" is not a valid name: only letters, digits and \"_\" are allowed.";
    }
  }
  // A name of exactly kMaxNameLength characters passes. The message spells the limit out, so the
  // two must change together.
  if (name.size() > kMaxNameLength) return quoted + u" is not a valid name: a name has at most 40 characters.";
  if (IsVbKeyword(name)) return quoted + u" is not a valid name: it is a reserved word.";
  return {};
}

void RefuseName(const std::u16string& description) { throw com::Error(com::kErrInvalidPropertyValue, u"VBIDE", description); }

}  // namespace ide
