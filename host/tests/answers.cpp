// orvalune-answers ORIGIN: the serving core's answer to each path of the answer table, as
// the desktop host gives it to its web view, one line each; compared with the Windows web
// view layer's answers by the Windows tests.

#include <cstdio>

#include "answer_table.h"
#include "config.h"
#include "serve.h"
#include "support.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orvalune-answers ORIGIN\n", stderr);
    return 2;
  }
  const std::string origin = argv[1];
  const orvalune::AssetTable& table = orvalune::linkedAssets();
  for (const std::string& path : orvalune::testing::answerTablePaths(table)) {
    const orvalune::HttpResponse answer = orvalune::serveAppRequest(
        table, orvalune::hostConfig().contentSecurityPolicy, origin + path, origin);
    orvalune::testing::printAnswer(path, answer.status, answer.headers,
                                   orvalune::testing::sha256Source(answer.body));
  }
  return 0;
}
