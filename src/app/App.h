#pragma once

namespace app {

// The command line: kisah [--headless] [--script FILE] [--data DIR] [--content DIR]
//                         [--screenshot FILE] [--seconds N] [--log FILE] [--verbose]
int RunApp(int argc, char** argv);

} // namespace app
