#pragma once
// The progress record a pipeline step hands to a tool runner as its callback's user
// data. It lives on the step's stack for as long as the tool runs.
class DvdBuild;
class ParallelProgress;

struct CGenProgress {
    int offset;  // added to the tool's percentage before scaling
    int scale;   // percent of the sub-task the tool's whole run covers
    int last;    // the last value passed on
    DvdBuild* build;                     // null: the tool's progress is not shown
    ParallelProgress* board = nullptr;   // set when the step runs beside others
    int step = -1;                       // the step's place on the board


    // The runners' callback (on a tool's output-reader thread): passes
    // (p + offset) * scale / 100, when it changed, to the board's step or else to the
    // build's subProgress.
    static void progress(int p, void* record);
};
