// Read access to parsed stanzas, with the matching rules every stanza handler shares.
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <string>
#include <string_view>

// The first child element whose name, trimmed and lower-cased, equals `name` trimmed and
// lower-cased; an empty node when there is none. `name` holds no NUL (the handlers pass
// literals, whose length the compiler knows).
pugi::xml_node findChild(const pugi::xml_node& node, std::string_view name);
// The attribute's value; '' when it is missing.
QString nodeAttr(const pugi::xml_node& node, const char* name);
// The same as the parser holds it (UTF-8, valid while the document lives); '' when missing.
std::string_view nodeAttrView(const pugi::xml_node& node, const char* name);
// The text content of the node: every text and CDATA below it, in document order.
QString nodeText(const pugi::xml_node& node);
// The same in UTF-8: a view into the document when one text node holds it all, else into
// `scratch`, where the pieces are joined.
std::string_view nodeTextView(const pugi::xml_node& node, std::string& scratch);
// The name of the first child element; '' when there is none.
QString firstChildName(const pugi::xml_node& node);
