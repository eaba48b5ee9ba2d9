# Sourced by the build scripts: BUILD_JOBS is the number of compilers to run at once. Each compiler of the
# heavier binding files takes up to about 2 GB (more under the sanitizers), so the count follows the memory
# as well as the cores.
mem_gb=$(awk '/MemTotal/ {print int($2 / 1048576)}' /proc/meminfo)
BUILD_JOBS=$(( mem_gb / 2 ))
(( BUILD_JOBS > $(nproc) )) && BUILD_JOBS=$(nproc)
(( BUILD_JOBS < 1 )) && BUILD_JOBS=1
export BUILD_JOBS
