// What the client reads of a presence stanza, from either of two readers: the pull reader over
// the piece's bytes (the common presence, without a document) or the parsed document (every
// other presence). Both give the same fields for every stanza the pull reader takes, so one
// routine handles a presence whichever read it.
#pragma once

#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

// The texts as the document parser holds them (UTF-8), each '' when absent; valid while the
// piece, the document or the reader's room for decoded texts lives.
struct TPresenceFields {
  std::string_view from, type;
  // The first `show`, `status` and `nick` child's text content.
  std::string_view show, status, nick;
  bool hasShow = false, hasStatus = false;
};

// Room for the texts that are not views into the piece or the document: the pull reader's
// decoded texts, the document's texts joined from several nodes.
struct TPresenceTexts {
  std::string decoded, show, status, nick;
};

// Reads `piece` when it is one presence stanza of the pull reader's subset (PullReader.h) whose
// children are `show`, `status`, `nick` and `priority` alone, each at most once and holding
// text only (no child element); false for anything else, which the document then reads. The
// presence takes the attributes from, to, id, type, xml:lang and xmlns="jabber:client", the
// nick only xmlns="http://jabber.org/protocol/nick", the others none; each at most once.
bool pullPresence(std::string_view piece, TPresenceFields& fields, TPresenceTexts& texts);
// The same fields from a parsed `presence` element.
TPresenceFields presenceFields(const pugi::xml_node& node, TPresenceTexts& texts);
