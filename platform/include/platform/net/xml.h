#pragma once
// XML documents read from downloads (the cross-promotion feed), through pugixml: parsing with a
// clear message for a document that is not well-formed, selection of elements by simple paths
// ("games/game": the root element "games", then its child elements "game", in document order),
// attributes and text content. Entities are never expanded beyond XML's own five, so a hostile
// document cannot grow or reach files.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace rr {

// An element of a document; it keeps its document alive, so it stays valid on its own.
class XmlElement {
  public:
    const char* name() const;
    // The attribute's value, or nothing when the element has no attribute of that name.
    std::optional<std::string> attribute(std::string_view name) const;
    // The first child element of that name, or nothing.
    std::optional<XmlElement> firstChild(std::string_view name) const;
    // All the text inside it (character data and CDATA at any depth), concatenated in document order.
    std::string innerText() const;

  private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node_struct* node)
        : doc_(std::move(doc)), node_(node) {}
    std::shared_ptr<const pugi::xml_document> doc_;
    pugi::xml_node_struct* node_;
};

class XmlDocument {
  public:
    // Parses `text`; fails with why (and the character offset) when it is not a well-formed
    // document with a root element.
    static Result<XmlDocument> parse(std::string_view text);

    // The elements at the end of `path` (names separated by '/', from the document's root), in
    // document order; names are case-sensitive.
    std::vector<XmlElement> select(std::string_view path) const;

  private:
    explicit XmlDocument(std::shared_ptr<const pugi::xml_document> doc) : doc_(std::move(doc)) {}
    std::shared_ptr<const pugi::xml_document> doc_;
};

} // namespace rr
