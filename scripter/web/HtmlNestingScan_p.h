// The nesting scan: how deep the HTML parser's tree will nest, measured before the parser
// runs, because the parser's work on each token grows with the nesting (it scans its stack of
// open elements and its list of formatting elements), so that only a bounded nesting keeps a
// parse linear in the text.
#pragma once

#include <QByteArray>

// The deepest element nesting (the html element and the body counted) that parsing bytes as
// a document or as an element's content builds, following the HTML tokenizer's states
// (comments, raw text, script data, attribute quotes, foreign content) and the tree builder's
// ways of closing and reopening elements; the scan stops as soon as it passes limit.
qint64 htmlNestingScan(const QByteArray& bytes, qint64 limit);
