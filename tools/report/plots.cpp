#include "tools/report/plots.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace zb::report {
namespace {

using stats::Exchange;
using stats::Outcome;

constexpr QRgb kErrorColour = 0x000000;
constexpr QRgb kBadChecksumColour = 0xe377c2;
constexpr QRgb kGridColour = 0xe0e0e0;
constexpr QRgb kHoldsColour = 0x2ca02c;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A number for an axis: no more decimals than the step between ticks needs, "." everywhere.
QString TickText(double value, double step) {
    int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    char digits[48];
    auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                             std::clamp(decimals, 0, 6))
                   .ptr;
    return QString::fromLatin1(digits, static_cast<int>(end - digits));
}

// 1, 2 or 5 times a power of ten, near range / count.
double NiceStep(double range, int count) {
    double raw = range / std::max(count, 1);
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

// The size everything is measured in: a line of small text.
double Unit(const QRectF& area) {
    return std::max(10.0, std::min(area.height() / 48, area.width() / 70));
}

void SetFont(QPainter& p, double pixels, bool bold = false) {
    QFont font = p.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    p.setFont(font);
}

// Where values land in the plotting area.
struct Axes {
    QRectF box;
    double xMin, xMax, yMin, yMax;
    bool logY = false;

    double X(double x) const { return box.left() + (x - xMin) / (xMax - xMin) * box.width(); }
    double Y(double y) const {
        double f = logY ? (std::log10(std::max(y, yMin)) - std::log10(yMin)) /
                              (std::log10(yMax) - std::log10(yMin))
                        : (y - yMin) / (yMax - yMin);
        return box.bottom() - std::clamp(f, 0.0, 1.0) * box.height();
    }
};

std::vector<double> LinearTicks(double min, double max, int count, double& step) {
    step = NiceStep(max - min, count);
    std::vector<double> ticks;
    for (double t = std::ceil(min / step) * step; t <= max + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
    return ticks;
}

std::vector<double> LogTicks(double min, double max) {
    std::vector<double> ticks;
    for (double power = std::pow(10.0, std::floor(std::log10(min))); power <= max; power *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * power >= min * (1 - 1e-9) && m * power <= max) ticks.push_back(m * power);
    return ticks;
}

void DrawYAxis(QPainter& p, const Axes& a, const QString& label, double unit) {
    double step = 0;
    std::vector<double> ticks =
        a.logY ? LogTicks(a.yMin, a.yMax) : LinearTicks(a.yMin, a.yMax, 6, step);
    SetFont(p, unit * 0.9);
    for (double t : ticks) {
        double y = a.Y(t);
        p.setPen(QPen(QColor(kGridColour), 1));
        p.drawLine(QPointF(a.box.left(), y), QPointF(a.box.right(), y));
        p.setPen(Qt::black);
        p.drawLine(QPointF(a.box.left() - unit * 0.3, y), QPointF(a.box.left(), y));
        QString text = TickText(t, a.logY ? std::min(t, 1.0) : step);
        p.drawText(QRectF(a.box.left() - unit * 6, y - unit, unit * 5.5, unit * 2),
                   Qt::AlignRight | Qt::AlignVCenter, text);
    }
    p.save();
    p.translate(a.box.left() - unit * 6.2, a.box.center().y());
    p.rotate(-90);
    SetFont(p, unit);
    p.drawText(QRectF(-a.box.height() / 2, -unit * 1.6, a.box.height(), unit * 1.6),
               Qt::AlignCenter, label);
    p.restore();
}

void DrawXAxis(QPainter& p, const Axes& a, const QString& label, double unit) {
    double step = 0;
    SetFont(p, unit * 0.9);
    for (double t : LinearTicks(a.xMin, a.xMax, 8, step)) {
        double x = a.X(t);
        p.setPen(QPen(QColor(kGridColour), 1));
        p.drawLine(QPointF(x, a.box.top()), QPointF(x, a.box.bottom()));
        p.setPen(Qt::black);
        p.drawLine(QPointF(x, a.box.bottom()), QPointF(x, a.box.bottom() + unit * 0.3));
        p.drawText(QRectF(x - unit * 4, a.box.bottom() + unit * 0.4, unit * 8, unit * 1.4),
                   Qt::AlignHCenter | Qt::AlignTop, TickText(t, step));
    }
    SetFont(p, unit);
    p.drawText(QRectF(a.box.left(), a.box.bottom() + unit * 1.9, a.box.width(), unit * 1.6),
               Qt::AlignCenter, label);
}

void DrawFrame(QPainter& p, const QRectF& box) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
}

enum class Marker { Dot, Cross, Triangle, Diamond, Bar, DashedLine, Whisker };

void DrawMarker(QPainter& p, QPointF at, Marker marker, QColor colour, double size) {
    p.save();
    p.setPen(QPen(colour, std::max(1.0, size / 4)));
    p.setBrush(colour);
    const double r = size / 2;
    switch (marker) {
        case Marker::Dot:
            p.drawEllipse(at, r * 0.8, r * 0.8);
            break;
        case Marker::Cross:
            p.setPen(QPen(colour, std::max(1.5, size / 3.5)));
            p.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
            p.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
            break;
        case Marker::Triangle:
            p.drawPolygon(
                QPolygonF({at + QPointF(0, -r), at + QPointF(r, r), at + QPointF(-r, r)}));
            break;
        case Marker::Diamond:
            p.drawPolygon(QPolygonF({at + QPointF(0, -r), at + QPointF(r, 0), at + QPointF(0, r),
                                     at + QPointF(-r, 0)}));
            break;
        case Marker::Bar:
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(at - QPointF(r, r), QSizeF(size, size)));
            break;
        case Marker::DashedLine:
            p.setPen(QPen(colour, std::max(1.5, size / 5), Qt::DashLine));
            p.drawLine(at - QPointF(r * 1.4, 0), at + QPointF(r * 1.4, 0));
            break;
        case Marker::Whisker:
            p.setPen(QPen(Qt::black, std::max(1.0, size / 8)));
            p.drawLine(at + QPointF(0, -r), at + QPointF(0, r));
            p.drawLine(at + QPointF(-r / 2, -r), at + QPointF(r / 2, -r));
            p.drawLine(at + QPointF(-r / 2, r), at + QPointF(r / 2, r));
            break;
    }
    p.restore();
}

struct LegendEntry {
    QString text;
    Marker marker;
    QColor colour;
};

// Entries one under another, from the top left corner `at`, within `width`.
void DrawLegend(QPainter& p, QPointF at, double width, const std::vector<LegendEntry>& entries,
                double unit) {
    SetFont(p, unit * 0.9);
    QFontMetricsF metrics(p.font());
    double y = at.y();
    for (const LegendEntry& e : entries) {
        DrawMarker(p, QPointF(at.x() + unit * 0.8, y + unit * 0.7), e.marker, e.colour, unit * 0.8);
        p.setPen(Qt::black);
        QRectF room(at.x() + unit * 2, y, width - unit * 2, unit * 4);
        QRectF used = metrics.boundingRect(room, Qt::TextWordWrap, e.text);
        p.drawText(room, Qt::TextWordWrap, e.text);
        y += std::max(used.height(), unit * 1.4) + unit * 0.5;
    }
}

// The title and, under it, one line in `colour`; returns where the plot may begin.
double DrawHeading(QPainter& p, const QRectF& area, const QString& title, const QString& line,
                   QColor colour, double unit) {
    SetFont(p, unit * 1.3, true);
    p.setPen(Qt::black);
    QRectF titleBox(area.left() + unit, area.top() + unit * 0.6, area.width() - 2 * unit,
                    unit * 1.8);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(title, Qt::ElideRight, titleBox.width()));
    SetFont(p, unit);
    p.setPen(colour);
    QRectF lineBox(titleBox.left(), titleBox.bottom(), titleBox.width(), unit * 1.6);
    p.drawText(lineBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(line, Qt::ElideRight, lineBox.width()));
    return lineBox.bottom() + unit;
}

}  // namespace

QRectF PaintCheck(QPainter& p, const QRectF& area, const CheckRun& run) {
    const double unit = Unit(area);
    const stats::ExchangeLog& log = *run.log;
    const std::vector<Exchange>& exchanges = log.Exchanges();
    const stats::Verdict verdict = CheckVerdict(run);
    const double timeout = log.TimeoutMs();

    double top = DrawHeading(p, area,
                             Q("Answer times of decoder " + std::to_string(run.decoder) + " on " +
                               run.device + ", " + std::to_string(run.cyclesRun) + " cycles"),
                             Q(verdict.text),
                             verdict.holds ? QColor(kHoldsColour) : QColor(kMissingColour), unit);
    const double legendWidth = unit * 15;
    Axes a;
    a.box = QRectF(area.left() + unit * 7.5, top, 0, 0);
    a.box.setRight(area.right() - legendWidth - unit * 1.5);
    a.box.setBottom(area.bottom() - unit * 4);

    // The commands in the order the cycle sends them, each with its colour.
    std::vector<int> commands;
    double t0 = exchanges.empty() ? 0 : exchanges.front().sentMs;
    double lastX = 0, longest = 0, shortest = timeout;
    for (const Exchange& e : exchanges) {
        if (std::find(commands.begin(), commands.end(), e.command) == commands.end())
            commands.push_back(e.command);
        lastX = std::max(lastX, (e.sentMs - t0) / 1000);
        if (e.outcome != Outcome::NoAnswer) {
            longest = std::max(longest, e.answerMs);
            shortest = std::min(shortest, e.answerMs);
        }
    }
    a.xMin = 0;
    a.xMax = std::max(lastX * 1.03, 0.001);
    // Answers far quicker than the timeout would lie flat on the floor of a linear scale.
    a.logY = longest > 0 && longest < timeout / 10;
    if (a.logY) {
        a.yMin = std::max(0.01, std::pow(10.0, std::floor(std::log10(std::max(shortest, 0.01)))));
        a.yMax = timeout * 1.5;
    } else {
        a.yMin = 0;
        a.yMax = std::max({timeout, longest, 1.0}) * 1.08;
    }
    DrawYAxis(p, a, a.logY ? "answer time (ms, log scale)" : "answer time (ms)", unit);
    DrawXAxis(p, a, "time since the first command (s)", unit);

    p.save();
    p.setClipRect(a.box.adjusted(-unit, -unit, unit, unit));
    const QColor missing(kMissingColour);
    p.setPen(QPen(missing, std::max(1.5, unit / 6), Qt::DashLine));
    p.drawLine(QPointF(a.box.left(), a.Y(timeout)), QPointF(a.box.right(), a.Y(timeout)));
    const double size = std::max(5.0, unit * 0.7);
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const QColor colour(kCommandColours[c % std::size(kCommandColours)]);
        QPainterPath path;
        for (const Exchange& e : exchanges) {
            if (e.command != commands[c] || e.outcome != Outcome::Answered) continue;
            QPointF at(a.X((e.sentMs - t0) / 1000), a.Y(e.answerMs));
            path.elementCount() == 0 ? path.moveTo(at) : path.lineTo(at);
        }
        p.setPen(QPen(colour, std::max(1.0, unit / 10)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        for (int i = 0; i < path.elementCount(); ++i)
            DrawMarker(p, path.elementAt(i), Marker::Dot, colour, size);
    }
    for (const Exchange& e : exchanges) {
        QPointF at(a.X((e.sentMs - t0) / 1000), a.Y(e.answerMs));
        if (e.outcome == Outcome::NoAnswer) DrawMarker(p, at, Marker::Cross, missing, size * 1.3);
        if (e.outcome == Outcome::ErrorReport)
            DrawMarker(p, at, Marker::Triangle, QColor(kErrorColour), size * 1.2);
        if (e.outcome == Outcome::BadChecksum)
            DrawMarker(p, at, Marker::Diamond, QColor(kBadChecksumColour), size * 1.2);
    }
    p.restore();
    DrawFrame(p, a.box);
    if (exchanges.empty()) {
        SetFont(p, unit * 1.2);
        p.setPen(Qt::black);
        p.drawText(a.box, Qt::AlignCenter, "nothing was sent");
    }

    std::vector<LegendEntry> legend;
    for (std::size_t c = 0; c < commands.size(); ++c)
        legend.push_back({Q(CommandName(commands[c])), Marker::Dot,
                          QColor(kCommandColours[c % std::size(kCommandColours)])});
    legend.push_back({"no answer (on the timeout line)", Marker::Cross, missing});
    legend.push_back({"error report", Marker::Triangle, QColor(kErrorColour)});
    legend.push_back({"answer with a bad checksum", Marker::Diamond, QColor(kBadChecksumColour)});
    legend.push_back({Q("timeout " + std::to_string(static_cast<long long>(timeout)) + " ms"),
                      Marker::DashedLine, missing});
    DrawLegend(p, QPointF(a.box.right() + unit * 1.5, a.box.top()), legendWidth, legend, unit);
    return a.box;
}

QRectF PaintSummary(QPainter& p, const QRectF& area, const SummaryRun& run) {
    const double unit = Unit(area);
    const stats::TransponderSummary& summary = *run.summary;
    const std::vector<stats::TransponderRecord> records = summary.Transponders();
    const std::vector<std::uint32_t> weakList = stats::WeakTransponders(records);
    const std::set<std::uint32_t> weak(weakList.begin(), weakList.end());
    const double seconds =
        static_cast<double>(std::max<std::int64_t>(run.endMs - run.startMs, 0)) / 1000.0;

    char rate[64];
    std::to_chars_result end =
        std::to_chars(rate, rate + sizeof rate, seconds, std::chars_format::fixed, 1);
    *end.ptr = '\0';
    double top = DrawHeading(p, area, Q("Passings per transponder on " + run.device),
                             Q(std::to_string(records.size()) + " transponders, " +
                               std::to_string(summary.Messages()) + " messages in " + rate + " s" +
                               (weak.empty() ? "" : ", " + std::to_string(weak.size()) + " weak")),
                             weak.empty() ? QColor(Qt::black) : QColor(kWeakColour), unit);

    const double legendWidth = unit * 15;
    // Codes under the lower panel, written upwards.
    SetFont(p, unit * 0.85);
    const double codeRoom = QFontMetricsF(p.font()).horizontalAdvance("00000000") + unit;
    QRectF plots(area.left() + unit * 7.5, top, 0, 0);
    plots.setRight(area.right() - legendWidth - unit * 1.5);
    plots.setBottom(area.bottom() - codeRoom - unit * 2.2);
    const double gap = unit * 1.2;
    const double upperHeight = (plots.height() - gap) * 0.55;

    const std::size_t n = std::max<std::size_t>(records.size(), 1);
    std::uint64_t mostPassings = 1;
    std::uint32_t mostRind = 1;
    for (const auto& r : records) {
        mostPassings = std::max(mostPassings, r.passings);
        if (r.redundancies.Count()) mostRind = std::max(mostRind, r.redundancies.Max());
    }
    Axes upper{QRectF(plots.left(), plots.top(), plots.width(), upperHeight), -0.5,
               static_cast<double>(n) - 0.5, 0, static_cast<double>(mostPassings) * 1.1};
    Axes lower{QRectF(plots.left(), plots.top() + upperHeight + gap, plots.width(),
                      plots.height() - upperHeight - gap),
               -0.5, static_cast<double>(n) - 0.5, 0, static_cast<double>(mostRind) * 1.1};
    DrawYAxis(p, upper, "passings", unit);
    DrawYAxis(p, lower, "Rind (reads per passing)", unit);

    const double slot = plots.width() / static_cast<double>(n);
    const double barWidth = std::max(1.0, slot * 0.7);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        const bool isWeak = weak.count(r.code) > 0;
        const double x = upper.X(static_cast<double>(i));
        QColor colour(isWeak ? kWeakColour : kPassingsColour);
        p.fillRect(QRectF(QPointF(x - barWidth / 2, upper.Y(static_cast<double>(r.passings))),
                          QPointF(x + barWidth / 2, upper.Y(0))),
                   colour);
        if (r.redundancies.Count() == 0) continue;
        QColor rind(isWeak ? kWeakColour : kRedundancyColour);
        p.fillRect(QRectF(QPointF(x - barWidth / 2, lower.Y(r.redundancies.Mean())),
                          QPointF(x + barWidth / 2, lower.Y(0))),
                   rind);
        p.setPen(QPen(Qt::black, std::max(1.0, unit / 10)));
        double top = lower.Y(r.redundancies.Max()), bottom = lower.Y(r.redundancies.Min());
        double cap = std::min(barWidth / 3, unit * 0.4);
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        p.drawLine(QPointF(x - cap, top), QPointF(x + cap, top));
        p.drawLine(QPointF(x - cap, bottom), QPointF(x + cap, bottom));
    }
    DrawFrame(p, upper.box);
    DrawFrame(p, lower.box);
    if (records.empty()) {
        SetFont(p, unit * 1.2);
        p.setPen(Qt::black);
        p.drawText(upper.box, Qt::AlignCenter, "no transponder was seen");
    }

    // Every code when they fit side by side, otherwise every k-th.
    SetFont(p, unit * 0.85);
    const std::size_t every =
        static_cast<std::size_t>(std::ceil(unit * 1.1 / std::max(slot, 1e-9)));
    p.setPen(Qt::black);
    for (std::size_t i = 0; i < records.size(); i += std::max<std::size_t>(every, 1)) {
        p.save();
        p.translate(lower.X(static_cast<double>(i)), lower.box.bottom() + unit * 0.3);
        p.rotate(-90);
        QColor colour = weak.count(records[i].code) ? QColor(kWeakColour) : QColor(Qt::black);
        p.setPen(colour);
        p.drawText(QRectF(-codeRoom, -unit * 0.6, codeRoom, unit * 1.2),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(records[i].code));
        p.restore();
    }
    SetFont(p, unit);
    p.drawText(QRectF(plots.left(), area.bottom() - unit * 2, plots.width(), unit * 1.6),
               Qt::AlignCenter, "transponder (TXT)");

    std::vector<LegendEntry> legend = {
        {"passings (80, 84, 90)", Marker::Bar, QColor(kPassingsColour)},
        {"mean Rind", Marker::Bar, QColor(kRedundancyColour)},
        {"Rind from smallest to largest", Marker::Whisker, Qt::black},
        {"weak: mean Rind under half the field's middle", Marker::Bar, QColor(kWeakColour)},
    };
    DrawLegend(p, QPointF(plots.right() + unit * 1.5, plots.top()), legendWidth, legend, unit);
    return plots;
}

}  // namespace zb::report
