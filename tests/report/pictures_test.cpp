#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "tests/report/report_fixtures.h"
#include "tools/report/picture.h"
#include "tools/report/plots.h"

namespace zb::report {
namespace {

using test::CheckLog;
using test::CheckRunOf;
using test::FieldSummary;
using test::Summary;

// Pixels of exactly `colour` inside `box`.
int Count(const QImage& image, QRgb colour, const QRectF& box) {
    int n = 0;
    const QRect r = box.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

int NotWhite(const QImage& image) {
    return image.width() * image.height() - Count(image, 0xFFFFFF, image.rect());
}

struct Painted {
    QImage image;
    QRectF box;  // where the data are
};

template <typename Paint>
Painted PaintOn(QSize size, Paint paint) {
    Painted out{QImage(size, QImage::Format_RGB32), {}};
    out.image.fill(Qt::white);
    QPainter painter(&out.image);
    painter.setRenderHint(QPainter::Antialiasing);
    out.box = paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

Painted CheckPicture(const stats::ExchangeLog& log, QSize size = {1000, 600}) {
    return PaintOn(size, [&](QPainter& p, const QRectF& area) {
        return PaintCheck(p, area, CheckRunOf(log, 12));
    });
}

Painted SummaryPicture(const stats::TransponderSummary& s, QSize size = {1000, 600}) {
    return PaintOn(
        size, [&](QPainter& p, const QRectF& area) { return PaintSummary(p, area, Summary(s)); });
}

TEST(CheckPicture, ShowsEveryCommandsSeriesAndMarksEachMissingAnswer) {
    const stats::ExchangeLog complete = CheckLog(12, 0, false);
    const stats::ExchangeLog lossy = CheckLog(12, 4, true);
    Painted all = CheckPicture(complete);
    Painted some = CheckPicture(lossy);
    EXPECT_EQ(all.box, some.box);
    for (std::size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(test::kCycleCommands[c]);
        EXPECT_GT(Count(all.image, kCommandColours[c], all.box), 100);
    }
    // Four crosses on the timeout line, which both pictures draw in the same colour.
    const int redAll = Count(all.image, kMissingColour, all.box);
    const int redSome = Count(some.image, kMissingColour, some.box);
    EXPECT_GT(redAll, 0);  // the timeout line
    EXPECT_GT(redSome - redAll, 4 * 15);
}

TEST(CheckPicture, AnswersFarQuickerThanTheTimeoutAreNotFlattenedOntoTheFloor) {
    // The lowest row a series reaches, as a share of the box's height from its floor.
    auto lift = [](const Painted& p) {
        int lowest = 0;
        for (int y = static_cast<int>(p.box.top()); y < static_cast<int>(p.box.bottom()); ++y)
            for (int x = static_cast<int>(p.box.left()) + 2; x < p.box.right() - 2; ++x)
                if ((p.image.pixel(x, y) & 0xFFFFFF) == kCommandColours[0]) lowest = y;
        return (p.box.bottom() - lowest) / p.box.height();
    };
    EXPECT_LT(lift(CheckPicture(CheckLog(12, 0, false, 300))), 0.2);    // linear: near the floor
    EXPECT_GT(lift(CheckPicture(CheckLog(12, 0, false, 2000))), 0.15);  // 40 times quicker: log
}

TEST(SummaryPicture, ShowsPassingsAndRedundanciesAndTheWeakOneApart) {
    const stats::TransponderSummary withWeak = FieldSummary(1);
    const stats::TransponderSummary allGood = FieldSummary(0);
    Painted weak = SummaryPicture(withWeak);
    Painted good = SummaryPicture(allGood);
    for (const Painted* p : {&weak, &good}) {
        EXPECT_GT(Count(p->image, kPassingsColour, p->box), 500);
        EXPECT_GT(Count(p->image, kRedundancyColour, p->box), 500);
    }
    EXPECT_GT(Count(weak.image, kWeakColour, weak.box), 200);
    EXPECT_EQ(Count(good.image, kWeakColour, good.box), 0);
}

TEST(Pictures, AreWrittenAsPngAndSvgOfTheAskedSizeAndReadBackWithTheirSeries) {
    QTemporaryDir dir;
    const stats::ExchangeLog log = CheckLog(10, 2, false);
    const stats::TransponderSummary summary = FieldSummary(1);
    struct Case {
        const char* name;
        QSize size;
        bool check;
    };
    const Case cases[] = {{"check.png", {1000, 600}, true},
                          {"check.SVG", {640, 400}, true},
                          {"summary.png", {1400, 800}, false},
                          {"summary.svg", {800, 500}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.filePath(c.name).toStdString();
        auto paint = [&](QPainter& p, const QRectF& area) {
            return c.check ? PaintCheck(p, area, CheckRunOf(log, 10))
                           : PaintSummary(p, area, Summary(summary));
        };
        EXPECT_EQ(SavePicture(path, c.size, [&](QPainter& p, const QRectF& a) { paint(p, a); }),
                  "");
        Painted expected = PaintOn(c.size, paint);

        QImage read;
        if (*PictureFormatOf(path) == PictureFormat::Png) {
            ASSERT_TRUE(read.load(QString::fromStdString(path), "PNG"));
        } else {
            QSvgRenderer svg(QString::fromStdString(path));
            ASSERT_TRUE(svg.isValid());
            EXPECT_EQ(svg.defaultSize(), c.size);
            read = QImage(c.size, QImage::Format_RGB32);
            read.fill(Qt::white);
            QPainter painter(&read);
            svg.render(&painter);
        }
        EXPECT_EQ(read.size(), c.size);
        EXPECT_GT(NotWhite(read), c.size.width() * c.size.height() / 50);  // not blank
        const QRgb series = c.check ? kCommandColours[0] : kPassingsColour;
        EXPECT_GT(Count(read, series, expected.box), 50);
    }
}

TEST(Pictures, RefuseAnotherFormatAndAPlaceThatCannotBeWritten) {
    auto nothing = [](QPainter&, const QRectF&) {};
    EXPECT_NE(SavePicture("/tmp/answers.jpg", {400, 300}, nothing), "");
    EXPECT_NE(SavePicture("/nonexistent-folder/answers.png", {400, 300}, nothing), "");
    EXPECT_NE(SavePicture("/nonexistent-folder/answers.svg", {400, 300}, nothing), "");
    EXPECT_EQ(PictureFormatOf("a.Png"), PictureFormat::Png);
    EXPECT_FALSE(PictureFormatOf("png"));
    struct Size {
        const char* text;
        std::optional<QSize> size;
    };
    for (const Size& s : {Size{"1000x600", QSize(1000, 600)}, Size{"200x10000", QSize(200, 10000)},
                          Size{"199x600", {}}, Size{"1000x", {}}, Size{"1000*600", {}},
                          Size{"x600", {}}, Size{"1000x600x2", {}}, Size{"-1000x600", {}}}) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(ReadPictureSize(s.text), s.size);
    }
}

}  // namespace
}  // namespace zb::report
