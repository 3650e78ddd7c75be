# Native benchmark of the background picture (load, decode, stretch) against Debian's djpeg;
# scripts/bench-picture.sh builds and runs it.
add_executable(picture_bench tools/bench/PictureBench.cpp)
target_link_libraries(picture_bench PRIVATE core)

# Native benchmark of reading the form descriptions and of repainting the main window; scripts/bench-form.sh.
add_executable(form_bench tools/bench/FormBench.cpp src/platform/null/NullHost.cpp)
target_link_libraries(form_bench PRIVATE core)
