// The node walks THtNode's and THtmlNode's files share: element test, document order,
// ancestry and the same-tree check for moves.
#pragma once

#include "scripter/web/HtNode.h"

namespace htnode {

bool isElement(pugi::xml_node n);

// The next node in document order within the whole tree.
pugi::xml_node nextInOrder(pugi::xml_node n);

template <typename P> pugi::xml_node firstChildWhere(pugi::xml_node n, P&& test)
{
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (isElement(c) && test(c))
      return c;
  return {};
}

bool isAncestor(pugi::xml_node ancestor, pugi::xml_node n);

// The node of another object, which must belong to the same tree for moves and swaps.
pugi::xml_node sameTreeNode(const TTreeNode& self, THtNode* other);

pugi::xml_node documentOf(const TTreeNode& node);

} // namespace htnode
