/*
 * Tests a text source's embedded sections and two registry objects. textSource builds a scanner
 * over a string, and the helpers walk it only through TokenKind and Advance. The RegistryObjects
 * fixture gives each process a fresh directory in KESTO_ROOT for the registry tests and deletes it
 * afterwards.
 */
#include <kestocom/KestoCOM.h>
#include <kestocom/LanguageService.h>

#include <automation/Bstr.h>
#include <registry/Registry.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

ISourceScanner* textSource(const std::u16string& text) {
  ISourceScanner* source = nullptr;
  COM_CreateTextSource(u"t", text.data(), text.size(), &source);
  return source;
}

// Walks to the first token of `kind` on the current line.
void advanceTo(ISourceScanner* source, std::uint32_t kind) {
  std::uint32_t k = 0;
  // Stops at `kind` or at kind 2, so a line without `kind` leaves the position on that kind-2
  // token rather than crossing to the next line.
  for (source->TokenKind(&k); k != kind && k != 2; source->Advance(&k)) {}
}

// Raw kinds read inside a section until its end, "|" for a crossed line end.
std::string sectionKinds(ISourceScanner* source) {
  std::string out;
  for (;;) {
    std::uint32_t k = 0;
    std::int32_t before = 0, after = 0;
    source->TokenKind(&k);
    if (k == 2) {
      source->Line(&before);
      source->Advance(&k);
      source->Line(&after);
      // Advancing past kind 2 without changing line means nothing follows, so the section's end is
      // reached and the walk returns.
      if (before == after) return out;
      out += "|";
      continue;
    }
    out += std::to_string(k) + " ";
    source->Advance(&k);
  }
}

TEST(EmbeddedSection, EndsAtTheMatchingCloseAcrossLines) {
  // The inner "(b)" pair is read inside the section as "14 8 20" without closing it, and only the
  // ")" after "d" on the next line ends the section.
  ISourceScanner* source = textSource(u" &sql(a (b);c\n d) S x=1");
  advanceTo(source, 14);  // "("
  std::uint32_t k = 0;
  source->Advance(&k);
  ASSERT_EQ(source->BeginEmbedded(u"SQL", 14, 20), S_OK);
  // A second BeginEmbedded while a section is active is refused.
  EXPECT_EQ(source->BeginEmbedded(u"SQL", 14, 20), E_UNEXPECTED);
  // Generic rules: ";" is no comment, blanks are white space (3).
  EXPECT_EQ(sectionKinds(source), "8 3 14 8 20 23 8 |3 8 ");
  std::uint32_t state = 0;
  std::int32_t line = 0;
  source->Line(&line);
  EXPECT_EQ(line, 2);
  ASSERT_EQ(source->EndEmbedded(u"SQL"), S_OK);
  // The close and what follows are read by the line grammar again.
  source->TokenKind(&k);
  // Once the section is ended, the close that read as the end comes back as its own kind 20.
  EXPECT_EQ(k, 20u);
  source->Advance(&k);
  EXPECT_EQ(k, 5u);
  source->SeekLine(2);
  source->PositionState(&state);
  EXPECT_EQ(state, 3u);
  // With no section active, EndEmbedded is refused.
  EXPECT_EQ(source->EndEmbedded(u"SQL"), E_UNEXPECTED);
  source->Release();
}

TEST(EmbeddedSection, ColourRestStopsAtTheClose) {
  ISourceScanner* source = textSource(u" &html<<p>x</p>> W 1");
  advanceTo(source, 30);
  std::uint32_t k = 0;
  source->Advance(&k);
  ASSERT_EQ(source->BeginEmbedded(u"HTML", 30, 31), S_OK);
  std::int32_t result = 0;
  // The attribute packs 29 in the low bits and 5 from bit 10 up, and LineAttributes below reads
  // the low part back through mask 0x1FF.
  ASSERT_EQ(source->ColourRest(29 | (5u << 10), &result), S_OK);
  std::int32_t offset = 0;
  source->Offset(&offset);
  // In " &html<<p>x</p>> W 1" the section opens after the "<" at offset 6, so colouring stops at
  // the matching ">" at offset 15.
  EXPECT_EQ(offset, 15);
  source->EndEmbedded(u"HTML");
  ITextSourceInfo* info = nullptr;
  source->QueryInterface(ITextSourceInfo::iid, reinterpret_cast<void**>(&info));
  const std::uint16_t* words = nullptr;
  std::int32_t n = 0;
  info->LineAttributes(1, &words, &n);
  // The first character inside the section, at offset 7, carries the full attribute, but the close
  // at offset 15 does not.
  EXPECT_EQ(words[7], 29 | (5u << 10));
  EXPECT_EQ(words[15] & 0x1FF, 1);
  info->Release();
  source->Release();
}

class RegistryObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps concurrent test runs apart.
    root_ = std::filesystem::temp_directory_path() / ("kestocom-reg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    ::setenv("KESTO_ROOT", root_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(RegistryObjects, EditorWorksBelowTheCurrentKey) {
  namespace reg = kesto::registry;
  IRegistryEditor* editor = nullptr;
  ASSERT_EQ(COM_CreateInstance(CLSID_RegistryEditor, nullptr, IRegistryEditor::iid,
                               reinterpret_cast<void**>(&editor)),
            S_OK);
  EXPECT_EQ(editor->OpenRoot(2, u""), E_INVALIDARG);
  ASSERT_EQ(editor->OpenRoot(1, u""), S_OK);
  EXPECT_EQ(editor->SetValue(u"", u"x"), E_UNEXPECTED) << "no value at the root itself";
  EXPECT_EQ(editor->OpenKey(u"Missing"), REGDB_E_READREGDB);
  ASSERT_EQ(editor->CreateKey(u"A", 1), S_OK);
  ASSERT_EQ(editor->CreateKey(u"B", 1), S_OK);
  // CreateKey moves the current key down, so this default value lands at A\B, as the next check
  // shows.
  ASSERT_EQ(editor->SetValue(u"", u"default"), S_OK);
  ASSERT_EQ(editor->SetValue(u"v", u"1"), S_OK);
  EXPECT_EQ(reg::getString(reg::Hive::ClassesRoot, "A\\B", ""), "default");
  BSTR data = nullptr;
  EXPECT_EQ(editor->QueryValue(u"v", &data), S_OK);
  EXPECT_EQ(kesto::automation::Bstr::attach(data).toUtf8(), "1");
  EXPECT_EQ(editor->DeleteValue(u"v"), S_OK);
  EXPECT_EQ(editor->QueryValue(u"v", &data), S_FALSE);
  // Each CloseKey steps up one level, first from B and then from A, so a third close has nothing
  // left to close.
  EXPECT_EQ(editor->CloseKey(), S_OK);
  EXPECT_EQ(editor->CloseKey(), S_OK);
  EXPECT_EQ(editor->CloseKey(), E_UNEXPECTED);
  EXPECT_EQ(editor->DeleteKeyTree(u"A"), S_OK);
  EXPECT_FALSE(reg::keyExists(reg::Hive::ClassesRoot, "A"));
  editor->Release();

  ICategoryRegistrar* categories = nullptr;
  ASSERT_EQ(COM_CreateInstance(CLSID_CategoryRegistrar, nullptr, ICategoryRegistrar::iid,
                               reinterpret_cast<void**>(&categories)),
            S_OK);
  const GUID cat{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, cls{9, 8, 7, {6, 5, 4, 3, 2, 1, 0, 0}};
  const std::string key = "CLSID\\" + kesto::automation::formatGuid(cls) + "\\Implemented Categories";
  ASSERT_EQ(categories->RegisterCategory(cat, cls), S_OK);
  EXPECT_TRUE(reg::keyExists(reg::Hive::ClassesRoot, key + "\\" + kesto::automation::formatGuid(cat)));
  ASSERT_EQ(categories->UnregisterCategory(cat, cls), S_OK);
  // Removing the last category also removes the whole "Implemented Categories" key.
  EXPECT_FALSE(reg::keyExists(reg::Hive::ClassesRoot, key));
  categories->Release();
}

}  // namespace
