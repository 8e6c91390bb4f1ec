// Painting the client area with an object on every cell of the field.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "model/BuiltinPictures.h"
#include "model/Kind.h"
#include "ui/TForm1.h"

namespace {

void fillEveryCell(kiemurala::Field& field) {
    const kiemurala::PicturePtr pictures[] = {
        kiemurala::builtinPicture(kiemurala::Sprite::Apple), kiemurala::builtinPicture(kiemurala::Sprite::Block),
        kiemurala::builtinPicture(kiemurala::Sprite::Brick), kiemurala::builtinPicture(kiemurala::Sprite::Man)};
    const std::int32_t kinds[] = {kiemurala::Kind::Apple, kiemurala::Kind::Block, kiemurala::Kind::Brick,
                                  kiemurala::Kind::Man};
    int n = 0;
    for (int column = 1; column <= kiemurala::FieldColumns; ++column)
        for (int row = 1; row <= kiemurala::FieldRows; ++row, ++n) {
            const kiemurala::Point cell{column * 10, row * 10};
            if (field.anyAt(cell)) continue;
            const auto id = field.create();
            field.setTag(id, kinds[n % 4]);
            field.setPicture(id, pictures[n % 4]);
            field.setAutoSize(id);
            field.setPosition(id, cell);
        }
}

void BM_PaintClientArea(benchmark::State& state, bool packed) {
    TForm1 form;
    if (packed) fillEveryCell(form.game().field());
    FieldCanvas* canvas = form.clientArea();
    canvas->resize(749, 537);
    QImage target(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["objects"] = static_cast<double>(form.game().field().size());
}

}  // namespace

BENCHMARK_CAPTURE(BM_PaintClientArea, starting_field, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintClientArea, packed_field, true)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
