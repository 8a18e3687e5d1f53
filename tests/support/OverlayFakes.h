// Recording fakes of the overlay and grab ports: an annotation surface that
// writes every pen and line call as a line of text, a snapshot host that
// records flashes and alerts, and a grab port that answers images of a given
// size (or none) and records what it was asked.
#pragma once

#include "paint/render/AnnotationPens.h"
#include "paint/render/ImageGrabbing.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace rodozidi::test {

// Stands in for the annotation surface, the snapshot host and the image source, and keeps what
// each was asked in public members instead of drawing. The surface puts pens and lines into one
// list, so the order shows which pen was set when a line was drawn. The grab port answers from
// public settings that a test can change between calls, and logs its requests in order. The lists
// grow until the test clears them, while lastTile holds just the latest tile request.
class OverlayRecordingSurface : public AnnotationSurface {
public:
    struct Call {
        std::string kind; // "small", "medium", "big", "solid", "dotted"
        // Colours are filled for pen calls and the points below for line calls; the other half
        // keeps its defaults.
        double r { 0 }, g { 0 }, b { 0 }, a { 0 };
        Point from, to;
    };

    void smallColorBrush(double r, double g, double b, double a) override { pen("small", r, g, b, a); }
    void medColorBrush(double r, double g, double b, double a) override { pen("medium", r, g, b, a); }
    void bigColorBrush(double r, double g, double b, double a) override { pen("big", r, g, b, a); }
    void renderLineFromPointAnnot(Point from, Point to) override { line("solid", from, to); }
    void renderLineFromPointDotted(Point from, Point to) override { line("dotted", from, to); }

    // One line per call: "medium 1 0.5 0.5 a=0.5" or "solid (0.00, 0.00) (128.00, 0.00)".
    std::string text() const
    {
        std::string out;
        // snprintf cuts a line that is too long for the buffer instead of writing past its end.
        char buf[160];
        for (const Call& c : calls) {
            // Lines are indented under the pen set before them. clean() changes the sign and not
            // the digits: -0.004 would print as -0.00 and comes out as 0.00, while -0.006 still
            // prints as -0.01.
            if (c.kind == "solid" || c.kind == "dotted")
                std::snprintf(buf, sizeof buf, "  %s (%.2f, %.2f) (%.2f, %.2f)\n", c.kind.c_str(), clean(c.from.x),
                    clean(c.from.y), clean(c.to.x), clean(c.to.y));
            else
                std::snprintf(buf, sizeof buf, "%s %g %g %g a=%g\n", c.kind.c_str(), c.r, c.g, c.b, c.a);
            out += buf;
        }
        return out;
    }
    int lines() const
    {
        int n = 0;
        // Each comparison adds 0 or 1, so pen calls do not count.
        for (const Call& c : calls)
            n += c.kind == "solid" || c.kind == "dotted";
        return n;
    }

    std::vector<Call> calls;

private:
    // No "-0.00" in the log.
    static double clean(double v) { return std::fabs(v) < 0.005 ? 0.0 : v; }
    void pen(const char* kind, double r, double g, double b, double a)
    {
        Call c;
        c.kind = kind;
        c.r = r;
        c.g = g;
        c.b = b;
        c.a = a;
        calls.push_back(c);
    }
    void line(const char* kind, Point from, Point to)
    {
        Call c;
        c.kind = kind;
        c.from = from;
        c.to = to;
        calls.push_back(c);
    }
};

class OverlayFakeSnapshotHost : public SnapshotHost {
public:
    struct Alert {
        std::string title, message, button;
    };
    void flash() override { ++flashes; }
    void showAlert(const std::string& title, const std::string& message, const std::string& button) override
    {
        alerts.push_back({ title, message, button });
    }
    int flashes { 0 };
    std::vector<Alert> alerts;
};

// Answers images of the asked size filled with one colour; fails on request.
class OverlayFakeGrabPort : public ImageGrabPort {
public:
    void relayout() override { log.push_back("relayout"); }
    void present() override { log.push_back("present"); }
    void weakRelayoutTile() override { log.push_back("weakRelayoutTile"); }
    void setTranspFlag(bool flag) override { log.push_back(flag ? "transp on" : "transp off"); }
    bool transparentPictures() const override { return transparent; }
    int maxTileLayer() const override { return maxLayer; }
    // The four whole-picture requests differ in size, so the image itself shows which one was
    // answered. Thumbnails measure a quarter of their full image along each side.
    RGBAImage fullImage() override { return image("fullImage", 64, 48); }
    RGBAImage fullImageThmb() override { return image("fullImageThmb", 16, 12); }
    RGBAImage fullImageSpecial() override { return image("fullImageSpecial", 48, 48); }
    RGBAImage fullImageSpecialThmb() override { return image("fullImageSpecialThmb", 12, 12); }
    RGBAImage fullTile(int exportType, float w, float h) override
    {
        // Layer -1 marks a request that named no layer. The sizes are kept here as asked, before
        // the cast below cuts off fractions: a width of 10.9 gives an image 10 pixels wide, and
        // 0.5 gives 0 and so an empty image.
        lastTile = { exportType, w, h, -1 };
        return image("fullTile", static_cast<int>(w), static_cast<int>(h));
    }
    RGBAImage fullTileLayer(int exportType, float w, float h, int layer) override
    {
        lastTile = { exportType, w, h, layer };
        return image("fullTileLayer", static_cast<int>(w), static_cast<int>(h));
    }

    struct TileCall {
        int exportType { 0 };
        float w { 0 }, h { 0 };
        int layer { -1 };
    };
    bool fail { false };
    bool transparent { true };
    int maxLayer { 2 };
    TileCall lastTile;
    // Layout, present, transparency and image calls share this list, so a test can check their
    // order against each other.
    std::vector<std::string> log;

private:
    RGBAImage image(const char* what, int w, int h)
    {
        // Logged before the failure check, so a refused request shows up as well.
        log.push_back(what);
        if (fail || w <= 0 || h <= 0)
            return {};
        // Four bytes a pixel, each 200, alpha included; a 2 by 1 image holds 8 bytes. The cast
        // comes first so that the product is worked out in size_t and not in int.
        RGBAImage img { w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 200) };
        return img;
    }
};

} // namespace rodozidi::test
