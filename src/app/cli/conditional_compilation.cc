/*
 * Empties the lines of a component's code that conditional compilation leaves out, and evaluates
 * the conditions that decide it. The line walk keeps a stack of open blocks and hands each
 * condition it needs to a recursive descent parser, where every precedence level calls the next
 * tighter one. A missing value stands for an expression that cannot be evaluated and is passed up
 * unchanged to the caller. Constants are stored under lower-case names, and both command-line
 * definitions and #Const lines add to them in order, so a later one can use an earlier one.
 */
#include "app/cli/conditional_compilation.h"

#include <cmath>
#include <cstdlib>

#include "platform/com/text.h"

namespace app {
namespace {

bool IsNameStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool IsNameChar(char16_t c) { return IsNameStart(c) || (c >= u'0' && c <= u'9'); }

// Text counts by its leading number: "12abc" gives 12, and "abc" gives 0 because strtod consumes
// nothing.
double Number(const ConstantValue& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  std::string text = com::ToUtf8(std::get<std::u16string>(v));
  char* end = nullptr;
  double d = std::strtod(text.c_str(), &end);
  return end != text.c_str() ? d : 0;
}

std::u16string Text(const ConstantValue& v) {
  if (const std::u16string* s = std::get_if<std::u16string>(&v)) return *s;
  double d = std::get<double>(v);
  // Whole numbers are written without decimals, so 3.0 becomes "3". The bound keeps the cast to
  // int64_t in range and sends infinity to the other branch.
  if (d == std::floor(d) && std::fabs(d) < 1e15) return com::DecimalText(static_cast<int64_t>(d));
  return com::FromUtf8(std::to_string(d));
}

// VB's True is -1, all bits set, so the bitwise operators work as logical ones too: Not -1 is 0,
// whereas Not 1 is -2 and still counts as true.
ConstantValue Bool(bool b) { return b ? -1.0 : 0.0; }

// Integer operands of Not/And/Or/...: VB rounds to a whole number. One that
// is not a number or does not fit (an overflow) gives nothing; the lowest
// value is left out too, so that \ and Mod by -1 cannot overflow.
std::optional<int64_t> Whole(const ConstantValue& v) {
  // With the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4. The
  // test below is written so that NaN, which fails every comparison, is refused too.
  const double d = std::nearbyint(Number(v));
  if (!(d > -0x1p63 && d < 0x1p63)) return std::nullopt;
  return static_cast<int64_t>(d);
}

// Recursive descent over VB's precedence, loosest first:
// Imp, Eqv, Xor, Or, And, Not, comparison, &, + -, Mod, \, * /, unary -, ^.
class Parser {
 public:
  Parser(std::u16string_view text, const CompilationConstants& constants) : text_(text), constants_(constants) {}

  std::optional<ConstantValue> Parse() {
    std::optional<ConstantValue> v = Binary(0);
    Skip();
    // The whole text must be used up, so "1 2" is refused instead of being read as 1.
    if (!v || pos_ != text_.size()) return std::nullopt;
    return v;
  }

 private:
  // The index is the level that Binary takes and its switch relies on, so the order here and the
  // cases there must change together.
  static constexpr std::u16string_view kLevels[] = {u"imp", u"eqv", u"xor", u"or", u"and"};

  void Skip() {
    while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t')) ++pos_;
  }

  // A keyword operator at the position, not the start of a longer name.
  bool Word(std::u16string_view word) {
    Skip();
    if (text_.size() - pos_ < word.size() || !com::EqualsNoCase(text_.substr(pos_, word.size()), word)) return false;
    if (pos_ + word.size() < text_.size() && IsNameChar(text_[pos_ + word.size()])) return false;
    pos_ += word.size();
    return true;
  }

  // Looks at no following character, so callers must try longer symbols before their prefixes. On
  // failure only blanks have been consumed, and the next operator can be tried from there.
  bool Symbol(std::u16string_view symbol) {
    Skip();
    if (text_.substr(pos_, symbol.size()) != symbol) return false;
    pos_ += symbol.size();
    return true;
  }

  std::optional<ConstantValue> Binary(size_t level) {
    // Past the last word operator the tighter levels take over. The loop below makes each level
    // group from the left, and the recursion binds tighter ones first: "1 Or 2 And 2" is 1 Or 2,
    // which gives 3.
    if (level == std::size(kLevels)) return NotLevel();
    std::optional<ConstantValue> left = Binary(level + 1);
    while (left && Word(kLevels[level])) {
      std::optional<ConstantValue> right = Binary(level + 1);
      if (!right) return std::nullopt;
      std::optional<int64_t> whole_a = Whole(*left), whole_b = Whole(*right);
      if (!whole_a || !whole_b) return std::nullopt;
      const int64_t a = *whole_a, b = *whole_b;
      switch (level) {
        // Imp is false only where a is set and b is not: -1 Imp 0 gives 0, and 0 Imp 0 gives -1.
        case 0: left = static_cast<double>(~a | b); break;
        case 1: left = static_cast<double>(~(a ^ b)); break;
        case 2: left = static_cast<double>(a ^ b); break;
        case 3: left = static_cast<double>(a | b); break;
        default: left = static_cast<double>(a & b); break;
      }
    }
    return left;
  }

  // Nesting (parentheses, Not, unary minus) deeper than this is refused
  // rather than followed down the stack.
  static constexpr int kMaxNesting = 200;

  // Counts one level for as long as it lives, so each way out of a method gives the level back.
  // The 201st open level is the first to be refused.
  struct Nest {
    explicit Nest(int& depth) : depth_(depth) { ++depth_; }
    ~Nest() { --depth_; }
    bool too_deep() const { return depth_ > kMaxNesting; }
    int& depth_;
  };

  std::optional<ConstantValue> NotLevel() {
    if (Word(u"not")) {
      Nest nest(depth_);
      if (nest.too_deep()) return std::nullopt;
      // The operand reaches down to comparisons, so "Not 1 = 2" means Not (1 = 2) and gives -1.
      std::optional<ConstantValue> v = NotLevel();
      std::optional<int64_t> whole = v ? Whole(*v) : std::nullopt;
      if (!whole) return std::nullopt;
      return static_cast<double>(~*whole);
    }
    return Comparison();
  }

  std::optional<ConstantValue> Comparison() {
    std::optional<ConstantValue> left = Concatenation();
    for (;;) {
      // The two-character symbols come first; otherwise "<" would match the start of "<=" and
      // leave the "=" behind.
      int op = Symbol(u"<=") ? 1 : Symbol(u">=") ? 2 : Symbol(u"<>") ? 3 : Symbol(u"=") ? 4 : Symbol(u"<") ? 5
               : Symbol(u">") ? 6 : 0;
      if (!left || op == 0) return left;
      std::optional<ConstantValue> right = Concatenation();
      if (!right) return std::nullopt;
      int order;
      // Two strings compare by code unit, so "a" and "A" differ. If either side is a number both
      // are compared as numbers, and "10" = 10 is true.
      if (std::holds_alternative<std::u16string>(*left) && std::holds_alternative<std::u16string>(*right)) {
        const auto& a = std::get<std::u16string>(*left);
        const auto& b = std::get<std::u16string>(*right);
        order = a < b ? -1 : a == b ? 0 : 1;
      } else {
        double a = Number(*left), b = Number(*right);
        order = a < b ? -1 : a == b ? 0 : 1;
      }
      bool result = op == 1 ? order <= 0 : op == 2 ? order >= 0 : op == 3 ? order != 0 : op == 4 ? order == 0
                    : op == 5 ? order < 0 : order > 0;
      // The result becomes the left side of the next comparison: "3 > 2 > 1" goes on as -1 > 1 and
      // gives 0.
      left = Bool(result);
    }
  }

  std::optional<ConstantValue> Concatenation() {
    std::optional<ConstantValue> left = Additive();
    while (left && Symbol(u"&")) {
      std::optional<ConstantValue> right = Additive();
      if (!right) return std::nullopt;
      // Both sides turn to text, even two numbers: 1 & 2 with blanks around the sign gives "12".
      left = Text(*left) + Text(*right);
    }
    return left;
  }

  std::optional<ConstantValue> Additive() {
    std::optional<ConstantValue> left = Modulo();
    for (;;) {
      bool plus = Symbol(u"+");
      // Testing for the minus also consumes it, so past this line one of the two signs has been
      // read and `plus` tells which.
      if (!left || (!plus && !Symbol(u"-"))) return left;
      std::optional<ConstantValue> right = Modulo();
      if (!right) return std::nullopt;
      // Plus joins only when both sides are strings: "1" + "2" is "12", but "1" + 2 is 3.
      if (plus && std::holds_alternative<std::u16string>(*left) && std::holds_alternative<std::u16string>(*right)) {
        left = std::get<std::u16string>(*left) + std::get<std::u16string>(*right);
      } else {
        left = plus ? Number(*left) + Number(*right) : Number(*left) - Number(*right);
      }
    }
  }

  std::optional<ConstantValue> Modulo() {
    std::optional<ConstantValue> left = IntegerDivision();
    while (left && Word(u"mod")) {
      std::optional<ConstantValue> right = IntegerDivision();
      std::optional<int64_t> a = Whole(*left), b = right ? Whole(*right) : std::nullopt;
      // Both sides are rounded before the remainder is taken, so 7.6 Mod 3 is 8 Mod 3 and gives 2.
      // A zero divisor makes the expression unevaluable, as an integer division by zero is
      // undefined in C++.
      if (!a || !b || *b == 0) return std::nullopt;
      left = static_cast<double>(*a % *b);
    }
    return left;
  }

  std::optional<ConstantValue> IntegerDivision() {
    std::optional<ConstantValue> left = Multiplicative();
    while (left && Symbol(u"\\")) {
      std::optional<ConstantValue> right = Multiplicative();
      std::optional<int64_t> a = Whole(*left), b = right ? Whole(*right) : std::nullopt;
      if (!a || !b || *b == 0) return std::nullopt;
      left = static_cast<double>(*a / *b);
    }
    return left;
  }

  std::optional<ConstantValue> Multiplicative() {
    std::optional<ConstantValue> left = Negation();
    for (;;) {
      bool times = Symbol(u"*");
      if (!left || (!times && !Symbol(u"/"))) return left;
      std::optional<ConstantValue> right = Negation();
      // Division by zero gives no value instead of an infinity that later levels would carry on.
      if (!right || (!times && Number(*right) == 0)) return std::nullopt;
      left = times ? Number(*left) * Number(*right) : Number(*left) / Number(*right);
    }
  }

  std::optional<ConstantValue> Negation() {
    if (Symbol(u"-")) {
      Nest nest(depth_);
      if (nest.too_deep()) return std::nullopt;
      // The operand includes any power, so -2 ^ 2 is -(2 ^ 2), which is -4.
      std::optional<ConstantValue> v = Negation();
      if (!v) return std::nullopt;
      return -Number(*v);
    }
    return Power();
  }

  std::optional<ConstantValue> Power() {
    std::optional<ConstantValue> left = Primary();
    while (left && Symbol(u"^")) {
      std::optional<ConstantValue> right = Primary();
      if (!right) return std::nullopt;
      // Groups from the left: 2 ^ 3 ^ 2 is 8 ^ 2, which is 64.
      left = std::pow(Number(*left), Number(*right));
    }
    return left;
  }

  std::optional<ConstantValue> Primary() {
    Skip();
    if (pos_ >= text_.size()) return std::nullopt;
    char16_t c = text_[pos_];
    if (c == u'(') {
      ++pos_;
      Nest nest(depth_);
      if (nest.too_deep()) return std::nullopt;
      // Starts again at the loosest level, so any expression may stand inside the parentheses.
      std::optional<ConstantValue> v = Binary(0);
      if (!v || !Symbol(u")")) return std::nullopt;
      return v;
    }
    if (c == u'"') return StringLiteral();
    if (c == u'&' || (c >= u'0' && c <= u'9') || c == u'.') return NumberLiteral();
    if (!IsNameStart(c)) return std::nullopt;
    size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    std::u16string name = com::LCase(text_.substr(start, pos_ - start));
    if (pos_ < text_.size() && (text_[pos_] == u'%' || text_[pos_] == u'&' || text_[pos_] == u'$')) {
      ++pos_;  // a type character after a constant's name
    }
    if (name == u"true") return -1.0;
    if (name == u"false" || name == u"empty") return 0.0;
    auto found = constants_.find(name);
    // An undefined name counts as 0, so a condition on it is false instead of unevaluable.
    return found == constants_.end() ? ConstantValue(0.0) : found->second;
  }

  std::optional<ConstantValue> StringLiteral() {
    std::u16string value;
    // Starts behind the opening quote. A doubled quote stands for one, so "a""b" yields a"b; text
    // that ends before the closing quote has no value.
    for (++pos_; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] != u'"') {
        value.push_back(text_[pos_]);
      } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == u'"') {
        value.push_back(u'"');
        ++pos_;
      } else {
        ++pos_;
        return value;
      }
    }
    return std::nullopt;
  }

  std::optional<ConstantValue> NumberLiteral() {
    int base = 10;
    if (text_[pos_] == u'&') {
      if (pos_ + 1 >= text_.size()) return std::nullopt;
      char16_t kind = com::LowerChar(text_[pos_ + 1]);
      if (kind != u'h' && kind != u'o') return std::nullopt;
      base = kind == u'h' ? 16 : 8;
      pos_ += 2;
    }
    std::string digits;
    while (pos_ < text_.size() && (IsNameChar(text_[pos_]) || text_[pos_] == u'.')) {
      digits.push_back(static_cast<char>(text_[pos_]));
      ++pos_;
    }
    // A trailing type character (&, %, #, !, @) belongs to the literal.
    while (pos_ < text_.size() && std::u16string_view(u"&%#!@").find(text_[pos_]) != std::u16string_view::npos) ++pos_;
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    double value = base == 10 ? std::strtod(digits.c_str(), &end)
                              : static_cast<double>(static_cast<int32_t>(std::strtoul(digits.c_str(), &end, base)));
    // The loop above gathers letters as well, so this is what refuses "12abc" or a hexadecimal
    // digit in an octal number.
    if (end != digits.c_str() + digits.size()) return std::nullopt;
    return value;
  }

  std::u16string_view text_;
  const CompilationConstants& constants_;
  size_t pos_ = 0;
  int depth_ = 0;
};

bool Truth(const ConstantValue& v) { return Number(v) != 0; }

// The text of a directive line without its comment: everything from a quote
// that is not inside a string literal.
std::u16string_view WithoutComment(std::u16string_view text) {
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // A doubled quote flips the state twice, so the scan is still inside the string after it.
    if (text[i] == u'"') in_string = !in_string;
    if (!in_string && text[i] == u'\'') return text.substr(0, i);
  }
  return text;
}

// "#If" + condition + "Then": the condition; nullopt when the line is not
// that directive. `keyword` is lower case and ends with a space.
std::optional<std::u16string_view> ConditionOf(std::u16string_view line, std::u16string_view keyword) {
  if (line.size() < keyword.size() || !com::EqualsNoCase(line.substr(0, keyword.size()), keyword)) return std::nullopt;
  std::u16string_view rest = com::Trim(WithoutComment(line.substr(keyword.size())));
  // "Then" may be absent, and it must not be the tail of a name such as x_then. "Win32 Then '
  // note" gives "Win32"; a lone "Then" gives an empty condition, which evaluates to nothing.
  if (rest.size() >= 4 && com::EqualsNoCase(rest.substr(rest.size() - 4), u"then") &&
      (rest.size() == 4 || !IsNameChar(rest[rest.size() - 5]))) {
    rest = com::Trim(rest.substr(0, rest.size() - 4));
  }
  return rest;
}

bool IsDirective(std::u16string_view line, std::u16string_view word) {
  if (line.size() < word.size() || !com::EqualsNoCase(line.substr(0, word.size()), word)) return false;
  // Lets "#End If" match "#end" but keeps "#ElseIf" from matching "#else".
  return line.size() == word.size() || !IsNameChar(line[word.size()]);
}

}  // namespace

CompilationConstants PredefinedConstants() {
  // Keys must be in lower case, because Primary lowers a name before it looks it up.
  return {{u"win16", 0.0}, {u"win32", -1.0}, {u"win64", 0.0}, {u"mac", 0.0}, {u"vba6", 0.0}, {u"vba7", 0.0}};
}

std::optional<ConstantValue> EvaluateExpression(std::u16string_view expression,
                                                const CompilationConstants& constants) {
  return Parser(expression, constants).Parse();
}

// Returns an empty string on success. Entries are stored one by one, so "Debug=1:Level=Debug+1"
// sets debug to 1 and level to 2, and the entries before a faulty one stay set.
std::string ApplyDefines(std::string_view list, CompilationConstants& constants) {
  std::u16string text = com::FromUtf8(list);
  size_t start = 0;
  // The bound includes the end of the text, so an empty list or a trailing separator yields an
  // empty entry, which is refused.
  while (start <= text.size()) {
    size_t end = text.find_first_of(u",:", start);
    std::u16string_view entry = com::Trim(std::u16string_view(text).substr(
        start, end == std::u16string::npos ? std::u16string::npos : end - start));
    size_t equals = entry.find(u'=');
    std::u16string_view name = equals == std::u16string_view::npos ? entry : com::Trim(entry.substr(0, equals));
    bool good_name = !name.empty() && IsNameStart(name[0]);
    for (char16_t c : name) good_name = good_name && IsNameChar(c);
    std::optional<ConstantValue> value;
    if (good_name && equals != std::u16string_view::npos) value = EvaluateExpression(entry.substr(equals + 1), constants);
    if (!value) {
      return "invalid --define entry \"" + com::ToUtf8(entry) +
             "\": expected NAME=VALUE (VALUE a number, True, False, a \"string\" or an expression of them)";
    }
    constants[com::LCase(name)] = *value;
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return {};
}

// Takes the constants by value, so #Const lines affect the rest of this text and not the caller.
// For "#If 0 Then", A, "#Else", B, "#End If" the result is five lines of which only B has text.
LiveCode KeepLiveBranches(std::u16string_view code_text, CompilationConstants constants) {
  struct Block {
    bool outer_live;  // the code around the block is compiled
    bool taken;       // a branch was chosen already
    bool known;       // every condition so far could be evaluated
  };
  std::vector<Block> blocks;
  bool live = true;   // the current line is compiled
  bool whole = false; // inside a block kept whole: nothing is blanked
  size_t whole_depth = 0;

  LiveCode result;
  result.code_text.reserve(code_text.size());
  size_t index = 0;
  // The last line has no break after it, so the loop ends at the break statement below; empty text
  // still counts as one line.
  for (size_t start = 0; start <= code_text.size(); ++index) {
    size_t end = code_text.find(u"\r\n", start);
    std::u16string_view line = code_text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos
                                                                                        : end - start);
    std::u16string_view text = com::Trim(line);
    while (!text.empty() && text[0] == u'\t') text = com::Trim(text.substr(1));
    // Holds for code lines. The directive branches below overwrite it, which empties directives
    // except in a block kept whole.
    bool keep = live || whole;
    auto evaluate = [&](std::u16string_view condition) -> std::optional<bool> {
      std::optional<ConstantValue> value = EvaluateExpression(condition, constants);
      if (!value) {
        result.warnings.push_back({index, "cannot evaluate the condition \"" + com::ToUtf8(condition) +
                                              "\"; the block is analysed whole"});
        return std::nullopt;
      }
      return Truth(*value);
    };
    if (!text.starts_with(u'#')) {
      // code: kept as decided above
    } else if (std::optional<std::u16string_view> condition = ConditionOf(text, u"#if "); condition) {
      if (whole) {
        // Nested blocks are only counted here, so that the #End of an inner one does not end the
        // whole block.
        ++whole_depth;
      } else if (!live) {
        // In code already left out, the block is marked as taken so that none of its branches goes
        // live. Its condition is not evaluated and cannot cause a warning.
        blocks.push_back({false, true, true});
      } else if (std::optional<bool> truth = evaluate(*condition); truth) {
        blocks.push_back({true, *truth, true});
        live = *truth;
      } else {
        // No Block is pushed; whole_depth finds the matching #End instead. `live` stays true, so
        // the code after the block goes on as before.
        whole = true;
        whole_depth = 1;
      }
      keep = whole;
    } else if (std::optional<std::u16string_view> elseif = ConditionOf(text, u"#elseif "); elseif) {
      if (!whole && !blocks.empty()) {
        Block& b = blocks.back();
        // Once a branch is chosen, later conditions are not evaluated, even if they would be true
        // as well.
        if (!b.outer_live || b.taken) {
          live = false;
        } else if (std::optional<bool> truth = evaluate(*elseif); truth) {
          live = b.taken = *truth;
        } else {
          live = false;  // later branches are unknowable; the taken one so far stays
          b.taken = true;
        }
      }
      keep = whole;
    } else if (IsDirective(text, u"#else")) {
      if (!whole && !blocks.empty()) {
        Block& b = blocks.back();
        // Live only if the surrounding code is and no earlier branch was chosen.
        live = b.outer_live && !b.taken;
        b.taken = true;
      }
      keep = whole;
    } else if (IsDirective(text, u"#end")) {
      if (whole) {
        if (--whole_depth == 0) whole = false;
        // Set explicitly, because `whole` may just have been cleared and the closing line still
        // belongs to the block.
        keep = true;
      } else {
        if (!blocks.empty()) {
          // Returns to the state of the surrounding code. An #End without an open block changes
          // nothing but is still emptied.
          live = blocks.back().outer_live;
          blocks.pop_back();
        }
        keep = false;
      }
    } else if (IsDirective(text, u"#const")) {
      std::u16string_view definition = com::Trim(WithoutComment(text.substr(6)));
      size_t equals = definition.find(u'=');
      // Definitions in left-out code do not count, nor do those in a block kept whole, where it is
      // unknown which branch applies. The 6 above is the length of "#const".
      if (live && !whole && equals != std::u16string_view::npos) {
        if (std::optional<ConstantValue> value = EvaluateExpression(definition.substr(equals + 1), constants)) {
          constants[com::LCase(com::Trim(definition.substr(0, equals)))] = *value;
        }
      }
      keep = whole;
    }
    // The break is added below even when the line is dropped, which keeps line indexes equal
    // between input and result.
    if (keep) result.code_text += line;
    if (end == std::u16string_view::npos) break;
    result.code_text += u"\r\n";
    start = end + 2;
  }
  return result;
}

}  // namespace app
