// Fuzz target of the presence's pull reader: the input is one piece as the stanza reader cuts
// it. Wherever the pull reader takes a piece, the document parser, reading it as the client
// does, must parse it to exactly one presence element with the same fields; a difference
// aborts.
#include "net/PresenceFields.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
  if (!condition)
    std::abort();
}

bool same(const TPresenceFields& a, const TPresenceFields& b)
{
  return a.from == b.from && a.type == b.type && a.hasShow == b.hasShow && a.show == b.show
         && a.hasStatus == b.hasStatus && a.status == b.status && a.nick == b.nick;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string_view piece(reinterpret_cast<const char*>(data), size);
  TPresenceFields pulled;
  TPresenceTexts pullTexts;
  if (!pullPresence(piece, pulled, pullTexts))
    return 0;
  std::string text = "<xml>" + std::string(piece) + "</xml>";
  pugi::xml_document doc;
  require(bool(doc.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)));
  const pugi::xml_node only = doc.first_child().first_child();
  require(only && !only.next_sibling() && std::string_view(only.name()) == "presence");
  TPresenceTexts docTexts;
  require(same(pulled, presenceFields(only, docTexts)));
  return 0;
}
