// The web view's fallback page (a read-only rich-text document) as a screen reader reads it:
// one label whose name is the page's text, block by block, with the page's links inside it as
// its children, each a link named by its text. Tab reaches the links one by one (the document
// selects the link it is on) and Enter opens the one reached, as in a browser; the screen
// reader hears each link the keyboard reaches as the focus of that link, its name and role, and
// a page shown anew while the page has the focus as the label's new name. Qt's own interface
// of a document is an editable text whose links are no objects of their own, so that Tab went
// from link to link in silence.
//
// Main thread only.
#pragma once

class QTextBrowser;

// Makes the screen reader read `page` as above: marks it for the accessible factory (installed
// once per application object). Call it before the page is shown.
void makeAccessibleFallbackPage(QTextBrowser& page);
// The page's keyboard focus may have moved to another link (after Tab): the screen reader hears
// the link it is on now.
void fallbackPageFocusMoved(QTextBrowser& page);
// The page shows a new document: while it has the focus, the screen reader hears its text.
void fallbackPageShown(QTextBrowser& page);
