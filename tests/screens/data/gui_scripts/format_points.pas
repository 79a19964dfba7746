// The rating and points members are found in any letter case; a group and a value give the
// value mod 1000 and the unit word of the screen's language in its number form, inside the
// group's rank text above group 0; a rating text gives its short display.
print(self.FormatPoints(0, 7));
print(self.formatpoints(1, 3));
print(self.formatpoints(0, 1234));
print(self.FORMATRATING('3500'));
useLanguage('ru');
print(self.formatpoints(0, 7));
print(self.formatpoints(0, 3));
print(self.formatpoints(1, 3));
print(self.formatrating('25999'));
// expect: 7 runits
// expect: 3 thousand runits
// expect: 234 runits
// expect: 3.50 thousand runits
// expect: 7 очков
// expect: 3 очка
// expect: 3 тыс. очка
// expect: 25.9 тыс. очков
