#!/usr/bin/env python3
# Cairo 1.16 hands two-argument line_to functions to its spline code, which calls them
# with three (the tangent too). Native code does not mind; WebAssembly traps on the call
# ("function signature mismatch"). This gives each one a three-argument wrapper.
# Usage: cairo-spline-points.py CAIRO_SOURCE_DIR
import re
import sys

src = sys.argv[1] + "/src/"
WRAPPER = """static cairo_status_t
{name} (void *closure, const cairo_point_t *point, const cairo_slope_t *tangent)
{{
    (void) tangent;
    return {call};
}}

"""
# file: [(the cast as cairo has it, the wrapper, its body, the function it goes before)]
EDITS = {
    "cairo-path-fill.c": [
        ("(cairo_spline_add_point_func_t)_cairo_filler_line_to", "_cairo_filler_spline_point",
         "_cairo_filler_line_to (closure, point)", "_cairo_filler_curve_to"),
    ],
    "cairo-path-fixed.c": [
        ("(cairo_spline_add_point_func_t)cpf->line_to,\n\t\t\t      cpf->closure",
         "_cpf_spline_point,\n\t\t\t      cpf", None, "_cpf_curve_to"),
    ],
    "cairo-path-in-fill.c": [
        ("(cairo_spline_add_point_func_t)_cairo_in_fill_line_to", "_cairo_in_fill_spline_point",
         "_cairo_in_fill_line_to (closure, point)", "_cairo_in_fill_curve_to"),
    ],
    "cairo-path-stroke-traps.c": [
        ("(cairo_spline_add_point_func_t)line_to_dashed", "line_to_dashed_spline_point",
         "line_to_dashed (closure, point)", "curve_to_dashed"),
    ],
    "cairo-path-stroke.c": [
        ("(cairo_spline_add_point_func_t) _cairo_stroker_line_to_dashed",
         "_cairo_stroker_dashed_spline_point", "_cairo_stroker_line_to_dashed (closure, point)",
         "_cairo_stroker_curve_to"),
        ("(cairo_spline_add_point_func_t) _cairo_stroker_line_to;",
         "_cairo_stroker_spline_point;", "_cairo_stroker_line_to (closure, point)",
         "_cairo_stroker_curve_to"),
    ],
}

for name, edits in EDITS.items():
    path = src + name
    text = open(path).read()
    for cast, wrapper, call, before in edits:
        if cast not in text:
            sys.exit(f"{path}: no {cast!r}: is this cairo 1.16?")
        text = text.replace(cast, wrapper)
        fn = wrapper.split(",")[0].rstrip(";")
        if call is None:
            body = WRAPPER.format(name=fn, call="((cpf_t *) closure)->line_to "
                                  "(((cpf_t *) closure)->closure, point)")
        else:
            body = WRAPPER.format(name=fn, call=call)
        m = re.search(r"^static cairo_status_t\n" + re.escape(before) + r" \(", text, re.M)
        if not m:
            sys.exit(f"{path}: no function {before}")
        text = text[:m.start()] + body + text[m.start():]
    open(path, "w").write(text)
