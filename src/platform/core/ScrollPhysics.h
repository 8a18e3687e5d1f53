// The arithmetic of scrolling, one axis at a time: a released drag glides on
// and slows exponentially, a drag past the edge stretches like a rubber
// band, and paging rests on whole pages.
#pragma once

namespace rodozidi::ScrollPhysics {

// The share of its speed a glide keeps per millisecond.
inline constexpr double kNormalDecelerationRate = 0.998;
inline constexpr double kFastDecelerationRate = 0.99;
// A paging glide and the way back from past an edge settle within this.
inline constexpr double kPagingTimeConstant = 0.12;
// Faster than this (points per second) a release turns the page.
inline constexpr double kPageFlickSpeed = 300;

// Seconds until a glide at `rate` has lost all but 1/e of its speed.
double timeConstant(double rate);
// Where a glide from `offset` at `velocity` (points per second) comes to rest.
double restingOffset(double offset, double velocity, double rate);
// How far the content shows beyond an edge when dragged `beyond` points past
// it, in a view `dimension` points long: less and less, never more than the view.
double rubberBand(double beyond, double dimension);
// The place at time `t` of a glide from `from` to `to` with time constant `tau`.
double glide(double from, double to, double tau, double t);
// The page offset a paging release rests on: the next page in the direction
// of a flick, else the nearest; within 0 ... maxOffset.
double pageOffset(double offset, double velocity, double pageSize, double maxOffset);

} // namespace rodozidi::ScrollPhysics
