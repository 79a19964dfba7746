// Decoding pictures: 200 card-sized PNG files loaded through a picture store on the Qt
// backend (the capped read, the decoding by content, the cache entry) beside
// QImage::loadFromData of the same bytes.
#include "bench/PairedBench.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "platform/qt/QtGuiPlatform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int kFixtures = 200;
// The size of a card face.
constexpr int kWidth = 71;
constexpr int kHeight = 96;

std::unique_ptr<QTemporaryDir> gDir;
std::vector<QString> gNames;
std::vector<QByteArray> gBytes;

// Card-like faces: a coloured frame and a few shapes, different in each fixture.
void prepare()
{
  gDir = std::make_unique<QTemporaryDir>();
  for (int i = 0; i < kFixtures; ++i) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 80, 250));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(2, 2, kWidth - 5, kHeight - 5);
    painter.setBrush(QColor::fromHsv((i * 91) % 360, 200, 200));
    painter.drawEllipse(10 + i % 20, 20, 30, 40);
    painter.drawText(8, 16, QString::number(i));
    painter.end();
    const QString name = QStringLiteral("card%1.png").arg(i);
    image.save(gDir->filePath(name), "PNG");
    QFile file(gDir->filePath(name));
    file.open(QIODevice::ReadOnly);
    gNames.push_back(name);
    gBytes.push_back(file.readAll());
  }
}

void storeDecode(benchmark::State& state)
{
  TImageManager store;
  store.SetImgDir(gDir->path());
  for (auto _ : state) {
    for (const QString& name : gNames)
      benchmark::DoNotOptimize(store.pGetItems(name));
    store.Clear();
  }
}

void qimageDecode(benchmark::State& state)
{
  for (auto _ : state)
    for (const QByteArray& bytes : gBytes) {
      QImage image;
      benchmark::DoNotOptimize(image.loadFromData(bytes));
    }
}

const TPair kPairs[] = {{"decode200Png", &storeDecode, &qimageDecode, "qimage"}};

} // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  std::unique_ptr<TGuiPlatform> platform = createQtGuiPlatform(qtArgc, argv);
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Ratio ours / QImage::loadFromData:", &prepare);
}
