// A voice chunk's audio as the wire carries it: the zlib compression of its 16-bit PCM as
// Base64 text in the "%" form (core/Codecs.h), or "*" for an empty chunk. The chat room's
// sender encodes with it; the chat panel decodes with decompressToStream.
//
// Any thread (stateless).
#pragma once

#include <QIODevice>
#include <QString>

// The text of the whole of aBuffer, from position 0 to its end (left at its end); "*" when it
// is empty (or its text would be). Raises EReadError as compressStream does.
QString encodeVoiceChunk(QIODevice& aBuffer);
