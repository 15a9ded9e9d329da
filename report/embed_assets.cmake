# Writes a C++ source that holds the reports' style sheet and script as raw string literals.
# Called as: cmake -DCSS=... -DJS=... -DOUT=... -P embed_assets.cmake
file(READ "${CSS}" css)
file(READ "${JS}" js)
foreach(text css js)
  string(FIND "${${text}}" ")asset\"" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${text} holds the raw string delimiter )asset\"")
  endif()
  string(TOLOWER "${${text}}" lower)
  string(FIND "${lower}" "</s" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${text} holds </s, which could close its element in the page")
  endif()
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from report/report.css and report/report.js; do not edit.\n"
  "#include \"report/assets.hpp\"\n\n"
  "namespace met::report {\n\n"
  "std::string_view report_style() {\n  return R\"asset(${css})asset\";\n}\n\n"
  "std::string_view report_script() {\n  return R\"asset(${js})asset\";\n}\n\n"
  "}  // namespace met::report\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
