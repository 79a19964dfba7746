// The bounds on an extracted archive's folders: see ArchiveFolders.h.
#include "core/ArchiveFolders.h"

TArchiveFolders::TVerdict TArchiveFolders::CheckPath(const QStringList& path)
{
  if (path.size() > kMaxArchiveDepth)
    return TVerdict::TooDeep;
  qsizetype total = path.isEmpty() ? 0 : path.size() - 1; // the separators
  for (const QString& part : path) {
    const qsizetype bytes = part.toUtf8().size();
    if (bytes > kMaxArchiveNameBytes)
      return TVerdict::NameTooLong;
    total += bytes;
  }
  return total > kMaxArchivePathBytes ? TVerdict::PathTooLong : TVerdict::Fits;
}

TArchiveFolders::TVerdict TArchiveFolders::Add(const QStringList& path, bool isFolder)
{
  if (const TVerdict verdict = CheckPath(path); verdict != TVerdict::Fits)
    return verdict;
  // Each folder by its parent's number and its name: a path costs its length, not the
  // lengths of all its prefixes.
  const qsizetype folders = isFolder ? path.size() : path.size() - 1;
  qsizetype parent = 0;
  for (qsizetype i = 0; i < folders; ++i) {
    const std::pair key(parent, path[i]);
    if (const auto known = fFolders.constFind(key); known != fFolders.cend()) {
      parent = known.value();
      continue;
    }
    if (fFolders.size() >= fBudget)
      return TVerdict::TooManyFolders;
    parent = fFolders.size() + 1;
    fFolders.insert(key, parent);
  }
  return TVerdict::Fits;
}
