// The selector search of node lists: which elements below a node match a selector text.
//
// Supported: a tag name, "*", "#id", ".class", "[attr]", "[attr=value]" (the value bare or
// quoted), the descendant (blank) and child (">") combinators, groups (","), and the
// positions ":first", ":last" and ":eq(n)", which pick from the elements the selector has
// matched up to them. Anything else raises "Unsupported selector: %s" with the whole text.
#pragma once

#include "scripter/web/NodeTree.h"

#include <vector>

// The elements below context (context itself excluded) that match selector, in document
// order and each once.
std::vector<pugi::xml_node> selectNodes(const TNodeTree& tree, pugi::xml_node context, const QString& selector);
