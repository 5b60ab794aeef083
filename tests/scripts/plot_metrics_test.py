"""scripts/plot-metrics: small metrics CSVs written here turned into PNGs, the
pictures read back for their size and the runs' lines, the sweep summaries'
numbers read off the figure, and the refusals of bad input."""

import importlib.machinery
import importlib.util
import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
import pytest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "plot-metrics")
WEIGHTS = ["ViewDistance", "SeparationDistance", "SeparationWeight", "AlignmentWeight", "CohesionWeight",
           "GoalWeight", "WanderWeight", "MaxSpeed"]
DEFAULT_WEIGHTS = {"ViewDistance": 50, "SeparationDistance": 60, "SeparationWeight": 788, "AlignmentWeight": 12,
                   "CohesionWeight": 5, "GoalWeight": 5, "WanderWeight": 10, "MaxSpeed": 50}
MEASURES = ["polarisation", "milling", "spread", "child_distance", "nearest_sibling", "alone_share", "mean_speed",
            "speed_sd", "not_finite"]
LEVELS = ["agents", "groups1", "groups2"]
HEADER = ",".join(["run", "time", "frame", "agents", "seed"] + WEIGHTS + ["goal_distance"] +
                  [f"{level}_{measure}" for level in LEVELS for measure in MEASURES])
# matplotlib's first two colours of a line, which the script gives the first two runs.
FIRST_COLOURS = [(0x1F, 0x77, 0xB4), (0xFF, 0x7F, 0x0E)]


def load_script():
    loader = importlib.machinery.SourceFileLoader("plot_metrics", SCRIPT)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


plot_metrics = load_script()


def row(run, step, seed, polarisation, weights=None, agents=1000):
    """One sample: polarisation as given, the other measures made up from the step."""
    values = dict(DEFAULT_WEIGHTS, **(weights or {}))
    fields = [str(run), f"{step / 60:.17g}", str(step), str(agents), str(seed)]
    fields += [f"{values[name]:.9g}" for name in WEIGHTS] + ["nan"]
    for level in LEVELS:
        measures = [polarisation, 0.1, 100 + step, float("nan") if level == "groups2" else 20.0, 30.0, 0.0, 50.0,
                    1.5, 0]
        fields += ["nan" if isinstance(v, float) and math.isnan(v) else f"{v:.9g}" for v in measures]
    return ",".join(fields)


def csv_text(rows):
    return HEADER + "\n" + "".join(r + "\n" for r in rows)


def two_runs():
    """Two runs of the same weights and seeds 1 and 2, polarisation rising in one, falling in the other."""
    return csv_text([row(run, step, run + 1, 0.2 + 0.6 * step / 10 if run == 0 else 0.8 - 0.6 * step / 10)
                     for run in (0, 1) for step in range(11)])


def one_key_sweep():
    """AlignmentWeight 0, 10, 20 with seeds 1-3: the last polarisation is a tenth of
    the weight / 40 plus the seed's hundredth."""
    rows, run = [], 0
    for alignment in (0, 10, 20):
        for seed in (1, 2, 3):
            for step in (0, 5, 10):
                rows.append(row(run, step, seed, alignment / 40 + seed / 100 if step == 10 else 0.5,
                                {"AlignmentWeight": alignment}))
            run += 1
    return csv_text(rows)


def two_key_sweep():
    """AlignmentWeight 0, 20 by CohesionWeight 0, 5, 10, seeds 1-2, the pair (20, 10) missing."""
    rows, run = [], 0
    for alignment in (0, 20):
        for cohesion in (0, 5, 10):
            if (alignment, cohesion) == (20, 10):
                continue
            for seed in (1, 2):
                for step in (0, 10):
                    rows.append(row(run, step, seed, alignment / 100 + cohesion / 1000 + seed / 10000,
                                    {"AlignmentWeight": alignment, "CohesionWeight": cohesion}))
                run += 1
    return csv_text(rows)


@pytest.fixture
def folder():
    path = tempfile.mkdtemp(prefix="plot-metrics-test-")
    yield path
    shutil.rmtree(path)


def run_script(folder, *arguments):
    # matplotlib's font cache of this run's own, so that nothing of the user's
    # home is read or written and no note of it reaches stderr.
    environment = dict(os.environ, MPLCONFIGDIR=os.path.join(folder, "matplotlib"))
    return subprocess.run([sys.executable, SCRIPT, *arguments], capture_output=True, text=True, env=environment,
                          timeout=600)


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as stream:
        stream.write(text)
    return path


def picture(path):
    import matplotlib.image

    return (matplotlib.image.imread(path)[:, :, :3] * 255).round().astype(np.int32)


def pixels_of(image, colour, tolerance=12):
    return int((np.abs(image - np.array(colour)).max(axis=2) <= tolerance).sum())


@pytest.mark.parametrize("text,size,width,height", [
    (two_runs(), [], 1600, 1000),
    (two_runs(), ["--size", "640x480"], 640, 480),
    (one_key_sweep(), ["--size", "1200x900"], 1200, 900),
    (two_key_sweep(), [], 1600, 1000),
], ids=["two runs", "two runs at 640x480", "one-key sweep", "two-key sweep"])
def test_draws_a_png_of_the_size_asked_for(folder, text, size, width, height):
    source = write(folder, "metrics.csv", text)
    output = os.path.join(folder, "plot.png")
    result = run_script(folder, source, "-o", output, *size)
    assert result.returncode == 0, result.stderr
    assert result.stderr == ""
    image = picture(output)
    assert image.shape[:2] == (height, width)
    assert [name for name in os.listdir(folder) if "saving" in name] == []


def test_draws_a_line_for_each_run(folder):
    source = write(folder, "metrics.csv", two_runs())
    output = os.path.join(folder, "plot.png")
    assert run_script(folder, source, "-o", output, "--measures", "polarisation").returncode == 0
    image = picture(output)
    # A single panel's two lines run across most of its width: hundreds of
    # pixels of each colour, against a legend's short samples.
    for colour in FIRST_COLOURS:
        assert pixels_of(image, colour) > 500, colour

    one_run = csv_text(two_runs().splitlines()[1:12])
    assert run_script(folder, write(folder, "one.csv", one_run), "-o", output, "--measures",
                      "polarisation").returncode == 0
    assert pixels_of(picture(output), FIRST_COLOURS[1]) == 0


def test_finds_the_keys_that_vary_between_runs():
    cases = [(two_runs(), []), (one_key_sweep(), ["AlignmentWeight"]),
             (two_key_sweep(), ["AlignmentWeight", "CohesionWeight"])]
    for text, keys in cases:
        assert plot_metrics.parse_table("t.csv", text).varying_keys() == keys
    # Weights moved during a run (the program's live sliders) count as they
    # stood at the run's last sample.
    moved = csv_text([row(0, 0, 1, 0.5, {"CohesionWeight": 9}), row(0, 1, 1, 0.5),
                      row(1, 0, 2, 0.5), row(1, 1, 2, 0.5)])
    assert plot_metrics.parse_table("t.csv", moved).varying_keys() == []
    agents = csv_text([row(0, 0, 1, 0.5, agents=1000), row(1, 0, 1, 0.5, agents=2000)])
    assert plot_metrics.parse_table("t.csv", agents).varying_keys() == ["agents"]


def test_one_key_summary_is_the_mean_and_spread_over_seeds_of_the_last_samples():
    table = plot_metrics.parse_table("t.csv", one_key_sweep())
    values, means, deviations, points = plot_metrics.summary_along_key(table, "agents", "polarisation",
                                                                       "AlignmentWeight")
    assert values.tolist() == [0, 10, 20]
    seeds = np.array([0.01, 0.02, 0.03])
    np.testing.assert_allclose(means, [0 + 0.02, 0.25 + 0.02, 0.5 + 0.02])
    np.testing.assert_allclose(deviations, [seeds.std()] * 3)
    assert len(points) == 9

    figure = plot_metrics.build_figure(table, "agents", ["polarisation"], (1600, 1000))
    summary = figure.subfigs[1].axes[0]
    mean_line = [line for line in summary.get_lines() if line.get_label() == "mean over seeds"][0]
    np.testing.assert_allclose(mean_line.get_ydata(), means)


def test_two_key_summary_is_a_heat_map_of_the_means_with_missing_pairs_left_empty():
    table = plot_metrics.parse_table("t.csv", two_key_sweep())
    xs, ys, grid = plot_metrics.summary_grid(table, "agents", "polarisation", ["AlignmentWeight", "CohesionWeight"])
    assert xs.tolist() == [0, 20] and ys.tolist() == [0, 5, 10]
    expected = np.array([[0.00015, 0.20015], [0.00515, 0.20515], [0.01015, np.nan]])
    np.testing.assert_allclose(grid, expected)

    figure = plot_metrics.build_figure(table, "agents", ["polarisation"], (1600, 1000))
    panel = figure.subfigs[1].axes[0]
    np.testing.assert_allclose(panel.get_images()[0].get_array().filled(np.nan), expected)
    # Each cell with a mean is labelled with it where it stands, the empty one not.
    labels = {text.get_position(): text.get_text() for text in panel.texts}
    assert labels == {(0, 0): "0.00015", (1, 0): "0.2", (0, 1): "0.00515", (1, 1): "0.205", (0, 2): "0.0101"}


def test_three_varying_keys_draw_the_runs_alone_and_say_so(folder):
    rows = [row(run, step, 1, 0.5, {"AlignmentWeight": run, "CohesionWeight": run, "WanderWeight": run})
            for run in (0, 1) for step in (0, 1)]
    output = os.path.join(folder, "plot.png")
    result = run_script(folder, write(folder, "m.csv", csv_text(rows)), "-o", output)
    assert result.returncode == 0
    assert "no sweep summary" in result.stderr and "AlignmentWeight, CohesionWeight, WanderWeight" in result.stderr


def bad_inputs():
    good = two_runs().splitlines()
    cut = HEADER.replace(",agents_milling", "")
    return [
        ("", "empty"),
        (HEADER + "\n", "a header but no rows"),
        ("a,b,c\n1,2,3\n", "no column run"),
        (cut + "\n" + good[1] + "\n", "no column agents_milling"),
        (HEADER + ",run\n" + good[1] + ",0\n", "names run twice"),
        ("\n".join(good[:3]) + "\n" + good[3][: good[3].rfind(",")] + "\n", "line 4: 40 fields, the header has 41"),
        ("\n".join(good[:2]) + "\n" + good[2].replace("0.26", "abc", 1) + "\n", "line 3: agents_polarisation 'abc'"),
        ("\n".join(good[:2]) + "\n" + good[2].replace("0.26", "1_0", 1) + "\n", "agents_polarisation '1_0'"),
        (good[0] + "\n" + good[1].replace("0,", "0.5,", 1) + "\n", "line 2: run '0.5' is not a whole number"),
        (csv_text([row(0, 0, 1, 0.5), row(0, 1, 7, 0.5)]), "run 0 has rows of seeds 1 and 7"),
        (csv_text([row(0, 0, 1, 0.5), row(0, 1, 1, 0.5, {"CohesionWeight": float("nan")})]),
         "line 3: CohesionWeight is not finite"),
        (HEADER + "\n\xe9\n", "byte"),
    ]


@pytest.mark.parametrize("text,message", bad_inputs(), ids=[case[1] for case in bad_inputs()])
def test_refuses_a_malformed_csv_in_one_line(folder, text, message):
    source = os.path.join(folder, "metrics.csv")
    with open(source, "w", encoding="latin-1") as stream:
        stream.write(text)
    output = os.path.join(folder, "plot.png")
    result = run_script(folder, source, "-o", output)
    assert result.returncode == 2
    assert result.stderr.count("\n") == 1 and message in result.stderr, result.stderr
    assert result.stderr.startswith(f"plot-metrics: {source}:")
    assert not os.path.exists(output)


def test_refuses_a_missing_file_a_folder_and_a_fifo(folder):
    fifo = os.path.join(folder, "fifo.csv")
    os.mkfifo(fifo)
    for path, message in [(os.path.join(folder, "none.csv"), "No such file or directory"),
                          (folder, "not a regular file"), (fifo, "not a regular file")]:
        result = run_script(folder, path, "-o", os.path.join(folder, "plot.png"))
        assert result.returncode == 2
        assert result.stderr == f"plot-metrics: {path}: {message}\n"


def test_refuses_unknown_levels_and_measures(folder):
    source = write(folder, "metrics.csv", two_runs())
    output = os.path.join(folder, "plot.png")
    result = run_script(folder, source, "-o", output, "--level", "groups7")
    assert result.returncode == 2 and "no level groups7; it has agents, groups1, groups2" in result.stderr
    result = run_script(folder, source, "-o", output, "--measures", "polarisation,speed")
    assert result.returncode == 2 and "no measure speed" in result.stderr


def test_a_failed_write_leaves_the_old_picture_and_no_new_file(folder):
    source = write(folder, "metrics.csv", two_runs())
    # A link the user names is followed: the picture it names is replaced and the link stays.
    pictures = os.path.join(folder, "pictures")
    os.mkdir(pictures)
    old = write(pictures, "plot.png", "old picture")
    link = os.path.join(folder, "link.png")
    os.symlink(old, link)
    assert run_script(folder, source, "-o", link).returncode == 0
    assert os.path.islink(link) and picture(old).shape[:2] == (1000, 1600)

    # A name that leaves no room for the new file's suffix fails to make the
    # new file for any user, root included.
    long_name = write(pictures, "p" * 240 + ".png", "old picture")
    result = run_script(folder, source, "-o", long_name)
    assert result.returncode == 1
    assert "cannot write: File name too long" in result.stderr and result.stderr.count("\n") == 1
    with open(long_name) as stream:
        assert stream.read() == "old picture"
    assert sorted(os.listdir(pictures)) == sorted(["plot.png", os.path.basename(long_name)])
