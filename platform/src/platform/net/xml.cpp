/*
 * Parses XML text into a pugixml tree and finds elements in it by name. Elements are passed around
 * as a raw node pointer together with the document that owns the node, because the pointer is good
 * only while that tree lives. Lookups that find nothing give an empty optional or list, not an
 * error.
 */
#include "platform/net/xml.h"

#include <pugixml.hpp>

namespace rr {

const char* XmlElement::name() const {
    return pugi::xml_node(node_).name();
}

// An attribute that is present but empty gives an empty string, which differs from nullopt for a
// missing one.
std::optional<std::string> XmlElement::attribute(std::string_view name) const {
    for (pugi::xml_attribute a : pugi::xml_node(node_).attributes())
        if (name == a.name()) return std::string(a.value());
    return std::nullopt;
}

// Looks at direct children only. Names are compared whole, with any namespace prefix, as pugixml
// does not resolve namespaces.
std::optional<XmlElement> XmlElement::firstChild(std::string_view name) const {
    for (pugi::xml_node c : pugi::xml_node(node_).children())
        if (c.type() == pugi::node_element && name == c.name()) return XmlElement(doc_, c.internal_object());
    return std::nullopt;
}

// Joins text and CDATA at every depth in document order: <a>x<b>y</b>z</a> gives "xyz".
std::string XmlElement::innerText() const {
    // Walked without recursion: a feed nested thousands deep must not take the stack.
    std::string text;
    pugi::xml_node top(node_);
    pugi::xml_node n = top.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs from a finished branch to the nearest ancestor with a next sibling. Stopping at
        // top keeps the walk out of the siblings of the element itself.
        while (n && n != top && !n.next_sibling())
            n = n.parent();
        if (!n || n == top) break;
        n = n.next_sibling();
    }
    return text;
}

Result<XmlDocument> XmlDocument::parse(std::string_view text) {
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result r =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!r)
        return fail(std::string("not a well-formed XML document (") + r.description() + " at character " +
                    std::to_string(r.offset) + ")");
    int roots = 0;
    // pugixml accepts several top-level elements, so they are counted here: <a/><b/> parses but is
    // refused with 2.
    for (pugi::xml_node c : doc->children())
        roots += c.type() == pugi::node_element;
    if (roots != 1)
        return fail("not a well-formed XML document (" + std::to_string(roots) + " root elements)");
    return XmlDocument(std::move(doc));
}

// The first step names the root element, since the search starts at the document: "a/b" gives
// every b directly under a root a. An empty path finds nothing, because the document node is not
// an element.
std::vector<XmlElement> XmlDocument::select(std::string_view path) const {
    std::vector<XmlElement> found;
    if (!doc_) return found;
    std::vector<pugi::xml_node> level{*doc_};
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        std::vector<pugi::xml_node> next;
        for (pugi::xml_node n : level)
            for (pugi::xml_node c : n.children())
                if (c.type() == pugi::node_element && step == c.name()) next.push_back(c);
        level = std::move(next);
    }
    for (pugi::xml_node n : level)
        if (n.type() == pugi::node_element) found.push_back(XmlElement(doc_, n.internal_object()));
    return found;
}

} // namespace rr
