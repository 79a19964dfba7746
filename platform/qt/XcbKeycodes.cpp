// The keycodes of a keysym: see XcbKeycodes.h.
#include "platform/qt/XcbKeycodes.h"

#include "core/CHandle.h"

std::vector<xcb_keycode_t> xcbKeycodesFor(xcb_connection_t* connection, quint32 keysym)
{
  std::vector<xcb_keycode_t> codes;
  if (keysym == 0 || !connection)
    return codes;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // Both ends are inclusive: keycodes 8 to 255 make 248, which fits the request's 8-bit count.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  const TCHandle<xcb_get_keyboard_mapping_reply_t, freeCMemory> reply{xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(count)), nullptr)};
  if (!reply)
    return codes;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
  const int perCode = reply->keysyms_per_keycode;
  // Each keycode has a row of perCode keysyms: with 7 per row and a minimum of 8, keycode 38
  // starts at syms[210]. The break keeps a keycode from being listed twice when both its keysyms
  // match.
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < perCode && j < 2; ++j)
      if (syms[i * perCode + j] == keysym) {
        codes.push_back(xcb_keycode_t(setup->min_keycode + i));
        break;
      }
  return codes;
}
