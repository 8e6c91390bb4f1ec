// Painting the client area with an object on every cell of the field: all of
// it, as at a colour change, and what one movement tick changed, as after
// every tick; at device pixel ratios 1 and 2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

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

QImage targetFor(const QWidget* canvas, qreal ratio) {
    QImage target(canvas->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    return target;
}

void BM_PaintClientArea(benchmark::State& state, bool packed) {
    const qreal ratio = static_cast<qreal>(state.range(0));
    TForm1 form;
    if (packed) fillEveryCell(form.game().field());
    FieldCanvas* canvas = form.clientArea();
    canvas->resize(749, 537);
    QImage target = targetFor(canvas, ratio);
    for (auto _ : state) {
        canvas->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["objects"] = static_cast<double>(form.game().field().size());
}

// The worm runs round a square of four cells over the packed field with a win
// length of 2, so it is never stopped, and eats the apples there; only the
// painting of what each tick changed is timed.
void BM_PaintAfterMovementTick(benchmark::State& state) {
    const qreal ratio = static_cast<qreal>(state.range(0));
    TForm1 form;
    fillEveryCell(form.game().field());
    FieldCanvas* canvas = form.clientArea();
    canvas->resize(749, 537);
    QImage target = targetFor(canvas, ratio);
    canvas->render(&target);
    form.game().AloitaPeli(2, 0);
    canvas->takeChangedRegion();
    const char* square[] = {"alas", "vasemmalle", "ylös", "oikealle"};
    std::size_t ticks = 0;
    double pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.game().state().Suunta = square[ticks++ % 4];
        form.game().Timer1Timer();
        const QRegion changed = canvas->takeChangedRegion();
        for (const QRect& r : changed) pixels += r.width() * r.height();
        state.ResumeTiming();
        canvas->render(&target, changed.boundingRect().topLeft(), changed);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["objects"] = static_cast<double>(form.game().field().size());
    state.counters["length"] = form.game().state().Pituus;
    state.counters["pixels_per_tick"] = pixels / static_cast<double>(ticks);
}

}  // namespace

BENCHMARK_CAPTURE(BM_PaintClientArea, starting_field, false)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintClientArea, packed_field, true)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAfterMovementTick)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
