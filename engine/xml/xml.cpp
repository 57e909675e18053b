// The XML reader over pugixml. Walks are iterative (pugixml's own parser is too), so a deep
// reply costs memory in proportion to its size and never the stack.
#include "engine/xml/xml.h"

#include <pugixml.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// The next node after `n` in document order within the subtree of `root`, or null.
pugi::xml_node NextInSubtree(pugi::xml_node n, pugi::xml_node root) {
  if (n.first_child()) return n.first_child();
  while (n && n != root) {
    if (n.next_sibling()) return n.next_sibling();
    n = n.parent();
  }
  return {};
}

}  // namespace

std::string XmlElement::Name() const { return node_ ? Node(node_).name() : ""; }

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) out.push_back(XmlElement(c.internal_object()));
  }
  return out;
}

std::string XmlElement::InnerText() const {
  std::string out;
  if (!node_) return out;
  const pugi::xml_node root = Node(node_);
  for (pugi::xml_node n = NextInSubtree(root, root); n; n = NextInSubtree(n, root)) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
  }
  return out;
}

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Parse(std::string_view text, std::string_view what) {
  if (!doc_) doc_ = std::make_unique<pugi::xml_document>();
  doc_->reset();
  if (text.size() > kMaxTextBytes) {
    Log("XML", std::string(what) + " is " + std::to_string(text.size()) + " bytes, over the limit; not read",
        LogLevel::Warn);
    return false;
  }
  // Entities and character data are decoded; the document type is skipped, never followed.
  const pugi::xml_parse_result r =
      doc_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) {
    doc_->reset();
    Log("XML",
        std::string(what) + " is not well-formed XML: " + r.description() + " at byte " + std::to_string(r.offset),
        LogLevel::Warn);
    return false;
  }
  if (!doc_->document_element()) {
    Log("XML", std::string(what) + " holds no element", LogLevel::Warn);
    return false;
  }
  return true;
}

std::vector<XmlElement> XmlDocument::ElementsByTagName(std::string_view name) const {
  std::vector<XmlElement> out;
  if (!doc_) return out;
  const pugi::xml_node root = *doc_;
  for (pugi::xml_node n = NextInSubtree(root, root); n; n = NextInSubtree(n, root)) {
    if (n.type() == pugi::node_element && name == n.name()) out.push_back(XmlElement(n.internal_object()));
  }
  return out;
}

}  // namespace engine
