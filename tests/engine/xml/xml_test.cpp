// The XML reader: elements by tag name in document order, child elements, all the text below an
// element; a text that is not a document (broken, truncated, binary, over the limit) is refused
// with one "XML:" line that names it and never quotes it; hostile shapes (nesting far deeper
// than any stack, entity declarations) are read without harm.
#include "engine/xml/xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class XmlTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  std::vector<std::string> lines;
};

std::vector<std::string> Names(const std::vector<XmlElement>& elements) {
  std::vector<std::string> out;
  for (const XmlElement& e : elements) out.push_back(e.Name());
  return out;
}

TEST_F(XmlTest, ElementsComeInDocumentOrderWithTheirChildrenAndText) {
  XmlDocument doc;
  ASSERT_TRUE(
      doc.Parse("<?xml version=\"1.0\"?><r><status>OK</status>"
                "<result><type>a</type><c><type>b</type>x<!-- note -->y</c><type>c</type></result>"
                "<status>LATE</status></r>"));
  const std::vector<XmlElement> types = doc.ElementsByTagName("type");
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0].InnerText(), "a");
  EXPECT_EQ(types[1].InnerText(), "b");
  EXPECT_EQ(types[2].InnerText(), "c");
  EXPECT_EQ(doc.ElementsByTagName("status").front().InnerText(), "OK");
  const XmlElement result = doc.ElementsByTagName("result").front();
  // Children are the elements only; text and comments are not.
  EXPECT_EQ(Names(result.Children()), (std::vector<std::string>{"type", "c", "type"}));
  // All descendant text, nested and loose, in order; comments are no text.
  EXPECT_EQ(result.Children()[1].InnerText(), "bxy");
  EXPECT_TRUE(doc.ElementsByTagName("Type").empty()) << "names are case-sensitive";
  EXPECT_TRUE(lines.empty());
}

TEST_F(XmlTest, EntitiesAndCharacterDataAreDecodedButDeclaredEntitiesAreNeverExpanded) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<a>&lt;b&gt; &amp; &#86;&#x4E;<![CDATA[<raw>]]></a>"));
  EXPECT_EQ(doc.ElementsByTagName("a").front().InnerText(), "<b> & VN<raw>");
  // A document type with its own entities (the way a "billion laughs" reply grows) is skipped:
  // the reference stays as it stands.
  ASSERT_TRUE(doc.Parse("<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;\">]><a>&y;</a>"));
  EXPECT_EQ(doc.ElementsByTagName("a").front().InnerText(), "&y;");
}

TEST_F(XmlTest, WhatIsNotADocumentIsRefusedWithOneLineNamingIt) {
  const std::string over(XmlDocument::kMaxTextBytes + 1, ' ');
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"blank", "  \n"},
      {"unclosed", "<a><b>text"},
      {"crossed", "<a><b></a></b>"},
      {"cut in a tag", "<GeocodeResponse><status>OK</status><type>coun"},
      {"plain text", "Done"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12)},
      {"two roots' worth of junk", "<<<>>>&&&"},
      {"over the limit", over},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<old>kept?</old>"));
    EXPECT_FALSE(doc.Parse(c.text, "the test reply"));
    EXPECT_TRUE(doc.ElementsByTagName("old").empty()) << "a refused text leaves the document empty";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("XML: the test reply ", 0), 0u) << lines[0];
    EXPECT_LT(lines[0].size(), 200u) << "the text is never quoted";
  }
}

TEST_F(XmlTest, NestingFarDeeperThanAnyStackIsReadWithoutRecursion) {
  constexpr int kDepth = 300000;
  std::string text;
  text.reserve(kDepth * 7 + 16);
  for (int i = 0; i < kDepth; ++i) text += "<d>";
  text += "VN";
  for (int i = 0; i < kDepth; ++i) text += "</d>";
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(text));
  const std::vector<XmlElement> all = doc.ElementsByTagName("d");
  ASSERT_EQ(all.size(), static_cast<size_t>(kDepth));
  EXPECT_EQ(all.front().InnerText(), "VN");
  EXPECT_EQ(all.front().Children().size(), 1u);
  EXPECT_TRUE(all.back().Children().empty());
}

TEST_F(XmlTest, AnEmptyElementViewReadsAsNothing) {
  const XmlElement none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Name(), "");
  EXPECT_EQ(none.InnerText(), "");
  EXPECT_TRUE(none.Children().empty());
  const XmlDocument neverParsed;
  EXPECT_TRUE(neverParsed.ElementsByTagName("a").empty());
}

}  // namespace
}  // namespace engine
