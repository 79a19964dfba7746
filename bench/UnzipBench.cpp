// Extracting a content archive of about 20 MB (a few hundred sounds, which do not compress,
// and pictures, which do) with unzipArchive, beside Debian's unzip extracting the same file
// into a fresh folder in the same run.
#include "PairedBench.h"

#include "core/Dirs.h"
#include "core/Process.h"
#include "core/Unzip.h"
#include "screens/gui/ContentPackage.h" // kContentBudget, the caps the screens extract with

#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The archive: kSounds incompressible files and kPictures compressible ones. The smoke run
// under CTest takes a small one.
constexpr int kSounds = 200;
constexpr int kSoundBytes = 80 * 1024;
constexpr int kPictures = 200;
constexpr int kPictureBytes = 100 * 1024;
constexpr int kSmokeDivisor = 20;

struct TBenchArchive {
  QTemporaryDir dir;
  QString file() const { return dir.filePath(u"content.zip"_s); }
  QString target() const { return dir.filePath(u"out"_s); }
};

TBenchArchive* gArchive = nullptr;

// Random bytes stand for encoded sound; a picture is rows of a few colours with some noise,
// which deflate shrinks to about a quarter.
std::vector<QByteArray> makeFiles(int count, int size, bool compressible, std::mt19937& random)
{
  std::vector<QByteArray> files;
  for (int i = 0; i < count; ++i) {
    QByteArray data(size, Qt::Uninitialized);
    for (int k = 0; k < size; ++k)
      data[k] = compressible ? char((k / 64) % 7 * 16 + (random() % 8 == 0 ? random() % 16 : 0)) : char(random());
    files.push_back(std::move(data));
  }
  return files;
}

bool writeArchive(const QString& path)
{
  const int divisor = benchSmokeRun() ? kSmokeDivisor : 1;
  std::mt19937 random(20240611);
  const std::vector<QByteArray> sounds = makeFiles(kSounds / divisor, kSoundBytes, false, random);
  const std::vector<QByteArray> pictures = makeFiles(kPictures / divisor, kPictureBytes, true, random);
  int error = 0;
  zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive)
    return false;
  const auto add = [&](const QByteArray& name, const QByteArray& data) {
    zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    return source && zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
  };
  bool ok = zip_dir_add(archive, "snd/", ZIP_FL_ENC_UTF_8) >= 0 && zip_dir_add(archive, "img/", ZIP_FL_ENC_UTF_8) >= 0;
  for (size_t i = 0; ok && i < sounds.size(); ++i)
    ok = add("snd/sound" + QByteArray::number(qulonglong(i)) + ".ogg", sounds[i]);
  for (size_t i = 0; ok && i < pictures.size(); ++i)
    ok = add("img/picture" + QByteArray::number(qulonglong(i)) + ".bmp", pictures[i]);
  if (!ok) {
    zip_discard(archive);
    return false;
  }
  return zip_close(archive) == 0;
}

void freshTarget(benchmark::State& state)
{
  state.PauseTiming();
  deleteDirectory(gArchive->target());
  state.ResumeTiming();
}

void ours(benchmark::State& state)
{
  for (auto _ : state) {
    freshTarget(state);
    if (unzipArchive(gArchive->file(), gArchive->target(), kContentBudget) != TUnzipResult::Extracted)
      state.SkipWithError("the extraction failed");
  }
}

void debianUnzip(benchmark::State& state)
{
  for (auto _ : state) {
    freshTarget(state);
    const pid_t child =
        startProcess(u"unzip"_s, {u"-q"_s, u"-o"_s, gArchive->file(), u"-d"_s, gArchive->target()}, true);
    if (child <= 0 || waitForProcess(child) != 0)
      state.SkipWithError("unzip failed");
  }
}

void prepare()
{
  gArchive = new TBenchArchive;
  if (!writeArchive(gArchive->file()))
    std::fprintf(stderr, "the archive cannot be written\n");
  else
    std::printf("archive: %lld bytes\n", static_cast<long long>(QFileInfo(gArchive->file()).size()));
}

constexpr TPair kPairs[] = {{"content_extraction", ours, debianUnzip, "unzip"}};

} // namespace

int main(int argc, char** argv)
{
  const int status = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Extraction time, ours / unzip (goal: 1.2 or less):", prepare);
  delete gArchive;
  return status;
}
