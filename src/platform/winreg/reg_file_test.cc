/*
 * Checks the reader and writer together and apart. One hive holding many value kinds goes through
 * text and back, a small hive is compared with its exact output, and hand-made input covers UTF-16
 * with CR LF, a UTF-8 byte order mark, comments, deletions and syntax errors. The byte and string
 * helpers build the stored form directly, so expected values don't depend on the parser.
 */
#include "platform/winreg/reg_file.h"

#include <gtest/gtest.h>

#include "platform/com/text.h"

namespace winreg {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Wide(std::u16string_view text) {
  return Bytes(com::ToUtf16Le(text) + std::string(2, '\0'));
}

// Creates the key when missing, so a bare call also serves to add an empty key.
RegKey& Key(Hive& hive, HKEY root, KeyPath path) { return hive.Create(root, path); }

// One value of every kind the file format distinguishes.
Hive EveryKind() {
  Hive hive;
  RegKey& k = Key(hive, HKEY_CURRENT_USER, {u"Software", u"Kinds"});
  k.values[u""] = {REG_SZ, Wide(u"default")};
  k.values[u"Plain"] = {REG_SZ, Wide(u"caf\u00e9 \"quoted\" back\\slash \u20ac")};
  // The CR LF inside rules out the quoted form, so this one must travel as hex(1).
  k.values[u"Two lines"] = {REG_SZ, Wide(u"a\r\nb")};
  // One 16-bit unit and no zero after it: quoting would add a terminator on reading.
  k.values[u"No terminator"] = {REG_SZ, Bytes("ab")};
  k.values[u"Empty text"] = {REG_SZ, Wide(u"")};
  k.values[u"Expand"] = {REG_EXPAND_SZ, Wide(u"%TEMP%\\x")};
  // Long enough to wrap: the first line takes 21 bytes, the next three 25 each and the last 4,
  // which exercises continuation lines.
  k.values[u"Binary"] = {REG_BINARY, Bytes(std::string(100, '\x7f'))};
  // The explicit length is needed because the literal holds zero bytes, at which a plain
  // conversion would stop.
  k.values[u"Dword"] = {REG_DWORD, Bytes(std::string("\x05\x00\x00\x80", 4))};
  k.values[u"Short dword"] = {REG_DWORD, Bytes("\x01")};
  k.values[u"Big endian"] = {REG_DWORD_BIG_ENDIAN, Bytes(std::string("\0\0\0\5", 4))};
  k.values[u"Link"] = {REG_LINK, Wide(u"\\Registry\\Machine")};
  k.values[u"Multi"] = {REG_MULTI_SZ, Bytes(com::ToUtf16Le(u"one") + std::string(2, '\0') +
                                            com::ToUtf16Le(u"two") + std::string(4, '\0'))};
  // Type 0x0b is written in hex as hex(b):.
  k.values[u"Qword"] = {0x0b, Bytes(std::string(8, '\1'))};
  k.values[u"Zero length"] = {REG_BINARY, {}};
  k.values[u"name \"with\" \\ marks"] = {REG_DWORD, Bytes(std::string(4, '\0'))};
  // Holds nothing, so it comes back only if empty sub-keys get their own section line.
  Key(hive, HKEY_CURRENT_USER, {u"Software", u"Kinds", u"Empty sub-key"});
  Key(hive, HKEY_LOCAL_MACHINE, {u"SOFTWARE", u"Classes", u".bas"}).values[u""] = {REG_SZ, Wide(u"VB")};
  // Forces a section for a root key itself, which is skipped while it has no values or comments.
  hive.Root(HKEY_USERS).values[u"AtRoot"] = {REG_DWORD, Bytes(std::string(4, '\0'))};
  return hive;
}

TEST(RegFileTest, EveryValueKindSurvivesARoundTripByteForByte) {
  Hive hive = EveryKind();
  std::string text = FormatRegFile(hive);
  Hive parsed;
  ASSERT_EQ(ParseRegFile(text, parsed), std::nullopt) << text;
  EXPECT_EQ(parsed, hive) << text;
  EXPECT_EQ(FormatRegFile(parsed), text);
}

TEST(RegFileTest, WritesTheExportFormatInAFixedOrder) {
  Hive hive;
  RegKey& k = Key(hive, HKEY_CLASSES_ROOT, {u"Fernwick", u"Settings"});
  // Inserted as b, A, default, Long but written as default, A, b, Long, since the order ignores
  // case and the empty name sorts first. Alpha likewise comes before Fernwick, and Fernwick gets a
  // section though it was only created on the way to Settings.
  k.values[u"b"] = {REG_DWORD, Bytes(std::string("\xff\xff\xff\xff", 4))};
  k.values[u"A"] = {REG_SZ, Wide(u"x")};
  k.values[u""] = {REG_EXPAND_SZ, Wide(u"%A%")};
  k.values[u"Long"] = {REG_BINARY, Bytes(std::string(30, '\x11'))};
  Key(hive, HKEY_CLASSES_ROOT, {u"Alpha"});
  EXPECT_EQ(FormatRegFile(hive),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\Alpha]\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\Fernwick]\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\Fernwick\\Settings]\n"
            "@=hex(2):25,00,41,00,25,00,00,00\n"
            "\"A\"=\"x\"\n"
            "\"b\"=dword:ffffffff\n"
            "\"Long\"=hex:11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,\\\n"
            "  11,11,11,11,11,11,11,11\n"
            "\n");
}

TEST(RegFileTest, ReadsWindowsOwnExportInUtf16WithCrLf) {
  std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Caf\u00e9]\r\n"
      u"\"Name\"=\"\u00e9t\u00e9\"\r\n"
      u"\"Count\"=dword:0000000a\r\n"
      u"\"Path\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,\\\r\n"
      u"  00,00\r\n";
  std::string bytes = "\xFF\xFE" + com::ToUtf16Le(text);
  Hive hive;
  ASSERT_EQ(ParseRegFile(bytes, hive), std::nullopt);
  // Both names differ in case from the file's, and é against É goes beyond ASCII, so this goes
  // through the general mapping in NoCaseLess.
  const RegKey* key = hive.Find(HKEY_CURRENT_USER, {u"software", u"CAF\u00c9"});
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->values.at(u"name"), (RegValue{REG_SZ, Wide(u"\u00e9t\u00e9")}));
  EXPECT_EQ(key->values.at(u"Count"), (RegValue{REG_DWORD, Bytes(std::string("\x0a\0\0\0", 4))}));
  EXPECT_EQ(key->values.at(u"Path"), (RegValue{REG_EXPAND_SZ, Wide(u"%TEMP%")}));
}

TEST(RegFileTest, ReadsHandWrittenFilesWithBomCommentsAndDeletions) {
  std::string text =
      "\xEF\xBB\xBF"
      "Windows Registry Editor Version 5.00\n"
      "; settings by hand\n"
      "[HKEY_CURRENT_USER\\A]\n"
      "  \"x\" = dword:1\n"
      "\"gone\"=\"soon\"\n"
      "\"gone\"=-\n"
      "[HKEY_CURRENT_USER\\A\\B]\n"
      "@=hex:\n"
      "[-HKEY_CURRENT_USER\\A\\B]\n";
  Hive hive;
  ASSERT_EQ(ParseRegFile(text, hive), std::nullopt);
  const RegKey* key = hive.Find(HKEY_CURRENT_USER, {u"A"});
  ASSERT_NE(key, nullptr);
  // Only x is left: "gone" was set and then deleted.
  EXPECT_EQ(key->values.size(), 1u);
  EXPECT_EQ(key->values.at(u"x").data, Bytes(std::string("\1\0\0\0", 4)));
  EXPECT_TRUE(key->subkeys.empty());
}

TEST(RegFileTest, SyntaxErrorsNameTheLine) {
  constexpr std::string_view kHead = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n";
  struct Case {
    std::string text;
    int line;
    std::string message;
  } cases[] = {
      {"", 1, "empty file"},
      {"REGEDIT4\n", 1, "expected \"Windows Registry Editor Version 5.00\""},
      {std::string(kHead) + "\"x\"=dword:123456789\n", 4, "dword: needs 1 to 8 hex digits"},
      {std::string(kHead) + "\"x\"=dword:\n", 4, "dword: needs"},
      {std::string(kHead) + "\"x\"=hex:01,zz\n", 4, "bad byte \"zz\""},
      {std::string(kHead) + "\"x\"=hex:01,\\\n  02,,03\n", 5, "bad byte \"\""},
      {std::string(kHead) + "\"x\"=hex:01,\\", 4, "continues past the end"},
      {std::string(kHead) + "\"x\"=hex(zz):01\n", 4, "hex(type)"},
      {std::string(kHead) + "\"x\"=\"open\n", 4, "missing closing quote"},
      {std::string(kHead) + "\"x\"=\"a\"b\n", 4, "after the closing quote"},
      {std::string(kHead) + "\"x\"=\"a\\n\"\n", 4, "unknown escape"},
      {std::string(kHead) + "\"x\" dword:1\n", 4, "expected '='"},
      {std::string(kHead) + "x=dword:1\n", 4, "expected a value name"},
      {std::string(kHead) + "\"x\"=qword:1\n", 4, "unknown value data"},
      {std::string(kHead) + "[HKEY_NOWHERE\\A]\n", 4, "unknown root key \"HKEY_NOWHERE\""},
      {std::string(kHead) + "[HKEY_CURRENT_USER\\\\A]\n", 4, "empty key name"},
      {std::string(kHead) + "[HKEY_CURRENT_USER\\A\n", 4, "must end with ']'"},
      {"Windows Registry Editor Version 5.00\n\"x\"=dword:1\n", 2, "outside a key section"},
      {"\xFF\xFE" "W", 1, "odd number of bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A failed parse can leave a hive half filled, so each case starts with a new one.
    Hive hive;
    std::optional<RegFileError> error = ParseRegFile(c.text, hive);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, c.line);
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
  }
}

}  // namespace
}  // namespace winreg
