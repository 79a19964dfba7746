// TLang, a screen's language object: no texts of its own; every request goes to the global
// language object together with the screen, so the screen's constants and overrides count.
#pragma once

#include "lang/CustomLang.h"

class TLang : public TCustomLang {
public:
  TLang(TCustomLang* aGlobalLang, ILangScreen* aInterf) : TCustomLang(aGlobalLang), fInterf(aInterf) {}

protected:
  ILangScreen* langScreen() const override { return fInterf; }

private:
  ILangScreen* fInterf;
};
