// Fuzz target of the tokenizer: every input is read to its end as script text, once with
// errors raising and once in tolerant mode. Only the tokenizer's own error may escape a
// read; tokens must lie inside the text, in order, and every call must make progress.
#include "core/ScriptException.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptUnit.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
  if (!condition)
    std::abort();
}

// Reads every token, checking positions, lines and the scope stack after each one.
void readAll(TScriptTokenizer& tokenizer, qsizetype textSize)
{
  qint32 previousEnd = tokenizer.SavePos();
  qint32 previousLine = 0;
  bool previousZeroWidth = false;
  while (tokenizer.NextToken()) {
    const TScriptToken& token = tokenizer.Token;
    require(token.StartPos > previousEnd && token.EndPos <= textSize);
    const bool zeroWidth = token.EndPos == token.StartPos - 1;
    // Only the generic brackets consume nothing, and never twice in a row.
    require(
        !zeroWidth
        || ((token.TokenType == TScriptTokenType::ttGenericLeft || token.TokenType == TScriptTokenType::ttGenericRight)
            && !previousZeroWidth));
    require(zeroWidth || token.EndPos >= token.StartPos);
    // OriginalName is the token's source text (an escaped name without its "&").
    if (!zeroWidth) {
      const QStringView source =
          QStringView(tokenizer.Text()).mid(token.StartPos - 1, token.EndPos - token.StartPos + 1);
      require(token.OriginalName == source || (source.startsWith(u'&') && token.OriginalName == source.mid(1)));
    }
    require(token.Line >= previousLine && tokenizer.Line >= token.Line);
    require(tokenizer.Scope()
            == (tokenizer.ScopeStack().empty() ? TReservedType::rtUnit : tokenizer.ScopeStack().back()));
    previousEnd = token.EndPos;
    previousLine = token.Line;
    previousZeroWidth = zeroWidth;
  }
  require(tokenizer.Empty);
}

void tokenize(const QString& text)
{
  THtScriptUnit unit(QStringLiteral("fuzz"), text);
  {
    TScriptTokenizer strict(text);
    strict.ScriptUnit = &unit;
    try {
      readAll(strict, text.size());
    } catch (const EHtScriptException& e) {
      require(e.message().contains(QStringLiteral(" unit fuzz")) && e.Line >= 1);
    }
  }
  TScriptTokenizer tolerant(text);
  tolerant.ScriptUnit = &unit;
  tolerant.OnError = [&unit](TScriptTokenizer& sender, const QString& message) {
    unit.AddWarning(message, sender.Token.Line, sender.Token.StartPos, sender.Token.EndPos, THtWarningType::swtError);
    return true;
  };
  readAll(tolerant, text.size());
  // The parsers' error routine takes the token's text as an argument, never as the format.
  FormatErrorText(text, {tolerant.Token.OriginalName, qint32(1)});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // The input as UTF-8 (as script files are read) and as raw UTF-16LE (lone surrogates,
  // NUL characters and every code unit reach the tokenizer).
  tokenize(QString::fromUtf8(bytes));
  QString utf16(bytes.size() / 2, Qt::Uninitialized);
  qFromLittleEndian<char16_t>(bytes.constData(), utf16.size(), utf16.data());
  tokenize(utf16);
  return 0;
}
