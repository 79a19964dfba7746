// Voice chunk encoding: see VoiceChunk.h.
#include "rooms/VoiceChunk.h"

#include "core/Codecs.h"

// Compresses the buffer into text; an empty compression result also becomes "*", never an empty
// string.
QString encodeVoiceChunk(QIODevice& aBuffer)
{
  if (aBuffer.size() == 0)
    return QStringLiteral("*");
  const QString text = compressStream(aBuffer);
  return text.isEmpty() ? QStringLiteral("*") : text;
}
