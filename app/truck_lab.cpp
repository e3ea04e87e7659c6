// truck-lab: drives the sandbox truck headless and prints its telemetry.
//   truck-lab --profile accel --summary
//   truck-lab --inputs drive.csv --csv out.csv --set maxspeed=150

#include <CLI/CLI.hpp>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>

#include "engine/core/log.h"
#include "engine/headless/engine_host.h"
#include "vehicle/lab/truck_lab.h"
#include "vehicle/truck_catalogue.h"

// Settles the truck's settings, drives it by a named profile or a CSV of inputs, then writes the
// CSV file, the summary, both or neither.
int main(int argc, char** argv) {
    CLI::App app{"truck-lab: drives the sandbox truck and prints telemetry"};
    lab::LabOptions options;
    options.contentDir = engine::defaultContentDir();
    std::string profile;
    std::string inputs;
    std::string csv;
    bool summary = false;
    // The handle lets --inputs exclude this option, so giving both already fails in the parser.
    auto* profileOpt = app.add_option("--profile", profile, lab::kProfileNames);
    app.add_option("--inputs", inputs, "CSV of t,gas,brake,steer,handbrake,boost")
        ->check(CLI::ExistingFile)
        ->excludes(profileOpt);
    app.add_option("--csv", csv, "Write the telemetry to this CSV file");
    app.add_flag("--summary", summary, "Print the figures as name: value lines");
    app.add_option("--set", options.sets, "field=value on the truck's controller (repeatable)");
    app.add_option("--fixed-dt", options.fixedDt,
                   "Seconds per physics step (default: the settings')")
        ->check(CLI::Range(0.001f, 0.1f));
    app.add_option("--frame-dt", options.frameDt, "Seconds per frame (default 0.02)")
        ->check(CLI::Range(0.001f, 0.1f));
    app.add_flag("--reverse-wheels", options.reverseWheels,
                 "Solve the wheels in the opposite order (the result must not change)");
    app.add_option("--content-dir", options.contentDir, "Folder with scenes and assets")
        ->check(CLI::ExistingDirectory);
    // -1 means no --truck was given, since 0 is a valid truck.
    int truck = -1;
    app.add_option("--truck", truck, "Tune the truck as the garage's truck N (0 to 9)")
        ->check(CLI::Range(0, 9));
    // On --help or a parse error this macro returns from main with the parser's own exit code, not
    // the 2 used below.
    CLI11_PARSE(app, argc, argv);
    if (truck >= 0) {
        std::string catalogueError;
        const auto catalogue =
            loadTruckCatalogue(options.contentDir / "trucks" / "trucks.json", catalogueError);
        // The option's range is fixed, but the file decides how many trucks exist: with 8 entries,
        // --truck 9 passes the parser and is refused here.
        if (!catalogue || truck >= static_cast<int>(catalogue->size())) {
            std::cerr << "truck-lab: "
                      << (catalogue ? "no truck " + std::to_string(truck) : catalogueError) << "\n";
            return 2;
        }
        // The truck's own values first, so a --set on the command line still wins.
        std::vector<std::string> sets;
        // Each field becomes the same field=value text that --set takes, so an integer 150 under
        // maxspeed gives maxspeed=150.
        for (const auto& [field, value] : (*catalogue)[static_cast<std::size_t>(truck)].fields)
            sets.push_back(field + "=" + value.dump());
        sets.insert(sets.end(), options.sets.begin(), options.sets.end());
        options.sets = std::move(sets);
    }
    // Equal here means neither was given, as the parser refuses the pair.
    if (profile.empty() == inputs.empty()) {
        std::cerr << "truck-lab: give --profile NAME or --inputs FILE\n";
        return 2;
    }
    engine::Log::setEcho(true, engine::LogLevel::Warning);

    // Built from the options only now, after the truck's values have been merged into the sets.
    const lab::TruckLab truckLab(options);
    lab::Telemetry telemetry;
    std::string error;
    std::optional<lab::Summary> figures;
    // A profile run fills the telemetry itself. The CSV route needs three steps: read the rows,
    // run them, then get a top speed for the figures. If one of them gives nothing, figures stays
    // empty and the error is printed below.
    if (!profile.empty()) {
        figures = lab::runProfile(truckLab, profile, telemetry, error);
    } else if (auto rows = lab::readInputCsv(inputs, error)) {
        if (auto run = truckLab.runInputs(*rows, lab::Placement{}, error)) {
            telemetry = std::move(*run);
            if (auto top = truckLab.maxspeed(error)) figures = lab::basicFigures(telemetry, *top);
        }
    }
    if (!figures) {
        std::cerr << "truck-lab: " << error << "\n";
        return 2;
    }
    if (!csv.empty()) {
        std::ofstream out(csv);
        lab::writeCsv(telemetry, out);
        // Tested after the write, so a file that could not be opened is reported here too.
        if (!out) {
            std::cerr << "truck-lab: cannot write " << csv << "\n";
            return 2;
        }
    }
    if (summary) {
        for (const auto& [name, value] : *figures) {
            std::cout << name << ": ";
            // A figure that is not a number prints as n/a; others get three decimals, so 12.3456
            // prints as 12.346.
            if (std::isnan(value))
                std::cout << "n/a\n";
            else
                std::cout << std::fixed << std::setprecision(3) << value << "\n";
        }
    }
    // The output above is written even when this ends with 1.
    return telemetry.finite ? 0 : 1;
}
