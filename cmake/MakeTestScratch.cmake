# Makes the tests' scratch folder (cmake -DSCRATCH=<folder> -P MakeTestScratch.cmake) anew for a
# CTest run: what an interrupted run left there goes first, lock files and the test databases
# shared by the run's programs alike (those were made by the build of that run).
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/firebird-lock ${SCRATCH}/tmp ${SCRATCH}/databases)
