// XML replies as the game reads them: a document parsed from text, its elements found by tag name
// in document order, an element's child elements, its name and all the text below it.
// Owns the parsed tree (pugixml's); an XmlElement is a view into it, valid while its XmlDocument
// lives and is not parsed again. Nothing here recurses, so a hostile reply nested a million deep
// is read like any other. Main thread only (no state is shared between documents).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace engine {

class XmlElement {
 public:
  XmlElement() = default;
  explicit operator bool() const { return node_ != nullptr; }

  // The tag name; "" for an empty element view.
  std::string Name() const;
  // The child elements in order (text, comments and the like are not elements).
  std::vector<XmlElement> Children() const;
  // All descendant text (character data included), concatenated in document order.
  std::string InnerText() const;

 private:
  friend class XmlDocument;
  explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  // Texts above this are refused unread: a reply the game reads is a few kilobytes.
  static constexpr size_t kMaxTextBytes = 8u * 1024u * 1024u;

  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // Replaces the document by `text`. False leaves it empty and logs one "XML:" line naming
  // `what` ("the geocoding reply"), why and where, never the text itself: it comes from outside.
  bool Parse(std::string_view text, std::string_view what = "the document");

  // Every element named `name`, in document order.
  std::vector<XmlElement> ElementsByTagName(std::string_view name) const;

 private:
  std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace engine
