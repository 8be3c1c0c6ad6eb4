# Read by ctest after the discovered tests: tests that share something of
# one run besides the machine say so, so that `ctest -j` never runs two of
# them at once. The private CUPS server's queues each write one file
# (out/envelope.pdf, out/plain.pdf) that the tests read back.
foreach(test IN LISTS envelopia_tests_TESTS)
  if(test MATCHES "^(CupsQueues|EnvelopeCups|LabelCups|PrinterCanvas|Fax|PrintEnvelopeCommand)\\.")
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK private-cups)
  endif()
endforeach()
