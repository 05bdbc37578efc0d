// OMM as CCSDS XML: every <omm> element of the document is one object, wherever it stands (normally
// inside an <ndm>). The keywords are its leaf elements (in <metadata>, <meanElements>,
// <tleParameters>), matched by local name so that a namespace prefix does not matter.
#include <string>

#include <pugixml.hpp>

#include "sgp/omm.h"

namespace {

std::string_view local_name(const char* name) {
    std::string_view n(name);
    const std::size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// The leaf elements under one <omm>, in document order.
struct LeafCollector : pugi::xml_tree_walker {
    OmmObject object;
    bool for_each(pugi::xml_node& node) override {
        if (node.type() != pugi::node_element) return true;
        if (node.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; })) return true;
        object.emplace_back(std::string(local_name(node.name())), node.child_value());
        return true;
    }
};

// Every <omm> element in document order.
struct OmmFinder : pugi::xml_tree_walker {
    std::vector<pugi::xml_node> found;
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element && local_name(node.name()) == "omm") found.push_back(node);
        return true;
    }
};

}  // namespace

bool read_omm_xml(std::string_view content, std::vector<ElementEntry>& sets, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(content.data(), content.size(), pugi::parse_default,
                                                          pugi::encoding_auto);
    if (!parsed) {
        error = std::string("XML not well formed (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    OmmFinder finder;
    doc.traverse(finder);
    if (finder.found.empty()) {
        error = "no <omm> element in the XML document";
        return false;
    }
    int n = 0;
    for (pugi::xml_node omm : finder.found) {
        LeafCollector leaves;
        omm.traverse(leaves);
        sets.push_back(omm_entry(leaves.object, "object " + std::to_string(++n)));
    }
    return true;
}
