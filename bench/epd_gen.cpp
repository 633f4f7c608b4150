// epd_gen: writes a deterministic, realistic-looking EPD file of a given size,
// so the filters can be timed on the same input on every machine.
//
// Usage: epd_gen <output-path> [size-bytes]      (default 1 GiB)
//
// Prints the number of lines written to stdout. Lines end with LF, CR LF or a
// lone CR, and each of those counts as one line; the caller uses this number
// because counting line ends with the usual tools gets mixed ends wrong.
//
// A few MiB of varied lines are built once and then written over and over
// (the last copy cut at a line boundary), so a 1 GiB file takes seconds.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kDefaultSize = std::uint64_t{1} << 30;
constexpr std::size_t kBlockSize = std::size_t{4} << 20;
constexpr std::uint64_t kSeed = 0x45504447454E31ull;

/// splitmix64: small, fast, and the same stream on every platform, so the
/// file is byte-identical from run to run (std distributions are not).
class Rng {
 public:
  explicit Rng(std::uint64_t initial) : state_(initial) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  /// A value in [0, n); n is small, so modulo bias does not matter here.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

  bool percent(int p) { return below(100) < p; }

  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[below(static_cast<int>(items.size()))];
  }

 private:
  std::uint64_t state_;
};

// ---------------------------------------------------------------- board

constexpr char kEmpty = '.';

int squareOf(int file, int rank) { return rank * 8 + file; }
int fileOf(int square) { return square % 8; }
int rankOf(int square) { return square / 8; }
bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }
bool isWhite(char piece) { return piece >= 'A' && piece <= 'Z'; }
bool isBlack(char piece) { return piece >= 'a' && piece <= 'z'; }
char kind(char piece) { return static_cast<char>(std::toupper(static_cast<unsigned char>(piece))); }

std::string squareName(int square) {
  return {static_cast<char>('a' + fileOf(square)), static_cast<char>('1' + rankOf(square))};
}

struct Move {
  int from = 0;
  int to = 0;
  char promotion = 0;  // 'Q' or 'N', set for the mover's colour when applied
  bool enPassant = false;
  bool castling = false;
};

/// Just enough chess to make boards that look like they came from games:
/// pieces move the way they should, but checks are ignored and kings are
/// never captured (so every board keeps both kings).
struct Position {
  std::array<char, 64> board{};  // index = rank * 8 + file, rank 0 is rank 1
  bool whiteToMove = true;
  std::array<bool, 4> castling{true, true, true, true};  // K Q k q
  int enPassant = -1;
  int halfmoveClock = 0;
  int fullmoveNumber = 1;

  static Position start() {
    Position pos;
    pos.board.fill(kEmpty);
    const std::string back = "RNBQKBNR";
    for (int file = 0; file < 8; ++file) {
      pos.board[squareOf(file, 0)] = back[file];
      pos.board[squareOf(file, 1)] = 'P';
      pos.board[squareOf(file, 6)] = 'p';
      pos.board[squareOf(file, 7)] = static_cast<char>(std::tolower(back[file]));
    }
    return pos;
  }

  bool own(char piece) const { return whiteToMove ? isWhite(piece) : isBlack(piece); }
  bool enemy(char piece) const { return whiteToMove ? isBlack(piece) : isWhite(piece); }
  bool canLandOn(int square) const {
    const char target = board[square];
    return target == kEmpty || (enemy(target) && kind(target) != 'K');
  }
};

using Offsets = std::vector<std::array<int, 2>>;
const Offsets kKnight = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
const Offsets kKing = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
const Offsets kDiagonal = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
const Offsets kStraight = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

void addSteps(const Position& pos, int from, const Offsets& offsets, std::vector<Move>& moves) {
  for (const auto& [df, dr] : offsets) {
    const int file = fileOf(from) + df, rank = rankOf(from) + dr;
    if (onBoard(file, rank) && pos.canLandOn(squareOf(file, rank)))
      moves.push_back({from, squareOf(file, rank)});
  }
}

void addRays(const Position& pos, int from, const Offsets& directions, std::vector<Move>& moves) {
  for (const auto& [df, dr] : directions) {
    for (int file = fileOf(from) + df, rank = rankOf(from) + dr; onBoard(file, rank);
         file += df, rank += dr) {
      const int to = squareOf(file, rank);
      if (pos.canLandOn(to)) moves.push_back({from, to});
      if (pos.board[to] != kEmpty) break;
    }
  }
}

void addPawnMoves(const Position& pos, int from, std::vector<Move>& moves) {
  const int file = fileOf(from), rank = rankOf(from);
  const int step = pos.whiteToMove ? 1 : -1;
  const int startRank = pos.whiteToMove ? 1 : 6;
  const int lastRank = pos.whiteToMove ? 7 : 0;
  auto add = [&](int to, bool enPassant) {
    if (rankOf(to) == lastRank) {
      moves.push_back({from, to, 'Q'});
      moves.push_back({from, to, 'N'});
    } else {
      moves.push_back({from, to, 0, enPassant});
    }
  };
  // Pawns never stand on the first or last rank, so one step ahead is on the board.
  const int ahead = squareOf(file, rank + step);
  if (pos.board[ahead] == kEmpty) {
    add(ahead, false);
    const int twoAhead = squareOf(file, rank + 2 * step);
    if (rank == startRank && pos.board[twoAhead] == kEmpty) add(twoAhead, false);
  }
  for (int df : {-1, 1}) {
    if (!onBoard(file + df, rank + step)) continue;
    const int to = squareOf(file + df, rank + step);
    if (pos.board[to] != kEmpty && pos.canLandOn(to))
      add(to, false);
    else if (to == pos.enPassant)
      add(to, true);
  }
}

void addCastling(const Position& pos, std::vector<Move>& moves) {
  const int home = pos.whiteToMove ? 0 : 56;  // a1 or a8
  const char king = pos.whiteToMove ? 'K' : 'k';
  const char rook = pos.whiteToMove ? 'R' : 'r';
  const int right = pos.whiteToMove ? 0 : 2;
  auto empty = [&](int file) { return pos.board[home + file] == kEmpty; };
  if (pos.board[home + 4] != king) return;
  if (pos.castling[right] && pos.board[home + 7] == rook && empty(5) && empty(6))
    moves.push_back({home + 4, home + 6, 0, false, true});
  if (pos.castling[right + 1] && pos.board[home] == rook && empty(1) && empty(2) && empty(3))
    moves.push_back({home + 4, home + 2, 0, false, true});
}

std::vector<Move> generateMoves(const Position& pos) {
  std::vector<Move> moves;
  for (int from = 0; from < 64; ++from) {
    const char piece = pos.board[from];
    if (!pos.own(piece)) continue;
    switch (kind(piece)) {
      case 'P':
        addPawnMoves(pos, from, moves);
        break;
      case 'N':
        addSteps(pos, from, kKnight, moves);
        break;
      case 'K':
        addSteps(pos, from, kKing, moves);
        break;
      case 'B':
        addRays(pos, from, kDiagonal, moves);
        break;
      case 'R':
        addRays(pos, from, kStraight, moves);
        break;
      case 'Q':
        addRays(pos, from, kDiagonal, moves);
        addRays(pos, from, kStraight, moves);
        break;
      default:
        break;
    }
  }
  addCastling(pos, moves);
  return moves;
}

bool isCapture(const Position& pos, const Move& move) {
  return move.enPassant || pos.board[move.to] != kEmpty;
}

bool isDoublePush(const Position& pos, const Move& move) {
  return kind(pos.board[move.from]) == 'P' && std::abs(rankOf(move.to) - rankOf(move.from)) == 2;
}

/// Whether, after the mover's pawn lands on `square`, an enemy pawn stands
/// beside it and could take it en passant.
bool enemyPawnBeside(const Position& pos, int square) {
  const char enemyPawn = pos.whiteToMove ? 'p' : 'P';
  for (int df : {-1, 1}) {
    const int file = fileOf(square) + df;
    if (onBoard(file, rankOf(square)) && pos.board[squareOf(file, rankOf(square))] == enemyPawn) return true;
  }
  return false;
}

/// Plays `move`. Writers differ on the en passant field: some set it after
/// every double step, others only when a capture is possible; both occur.
void applyMove(Position& pos, const Move& move, bool epOnlyWhenCapturable) {
  const char piece = pos.board[move.from];
  const bool pawnOrCapture = kind(piece) == 'P' || isCapture(pos, move);
  const bool doublePush = isDoublePush(pos, move);

  pos.board[move.to] = piece;
  pos.board[move.from] = kEmpty;
  if (move.enPassant) pos.board[squareOf(fileOf(move.to), rankOf(move.from))] = kEmpty;
  if (move.promotion)
    pos.board[move.to] = pos.whiteToMove ? move.promotion : static_cast<char>(std::tolower(move.promotion));
  if (move.castling) {
    const bool kingSide = move.to > move.from;
    const int rookFrom = kingSide ? move.from + 3 : move.from - 4;
    const int rookTo = kingSide ? move.from + 1 : move.from - 1;
    pos.board[rookTo] = pos.board[rookFrom];
    pos.board[rookFrom] = kEmpty;
  }

  if (kind(piece) == 'K') {
    const int right = pos.whiteToMove ? 0 : 2;
    pos.castling[right] = pos.castling[right + 1] = false;
  }
  for (int square : {move.from, move.to}) {  // a rook leaving or taken on its corner
    if (square == 7) pos.castling[0] = false;
    if (square == 0) pos.castling[1] = false;
    if (square == 63) pos.castling[2] = false;
    if (square == 56) pos.castling[3] = false;
  }

  pos.enPassant = -1;
  if (doublePush && (!epOnlyWhenCapturable || enemyPawnBeside(pos, move.to)))
    pos.enPassant = (move.from + move.to) / 2;

  pos.halfmoveClock = pawnOrCapture ? 0 : pos.halfmoveClock + 1;
  if (!pos.whiteToMove) ++pos.fullmoveNumber;
  pos.whiteToMove = !pos.whiteToMove;
}

std::string san(const Position& pos, const Move& move) {
  if (move.castling) return move.to > move.from ? "O-O" : "O-O-O";
  const char piece = kind(pos.board[move.from]);
  std::string text;
  if (piece != 'P') text += piece;
  if (isCapture(pos, move)) {
    if (piece == 'P') text += static_cast<char>('a' + fileOf(move.from));
    text += 'x';
  }
  text += squareName(move.to);
  if (move.promotion) text += std::string("=") + move.promotion;
  return text;
}

/// Random, with a lean toward what players do: develop early, take now and
/// then, and keep the king home until the board empties.
Move chooseMove(Rng& rng, const Position& pos, const std::vector<Move>& moves, int ply) {
  std::vector<Move> captures, developing, others;
  for (const Move& move : moves) {
    const char piece = kind(pos.board[move.from]);
    if (isCapture(pos, move)) captures.push_back(move);
    if (piece == 'P' || piece == 'N') developing.push_back(move);
    if (piece != 'K' || move.castling) others.push_back(move);
  }
  if (!captures.empty() && rng.percent(20)) return rng.pick(captures);
  if (ply < 12 && !developing.empty() && rng.percent(60)) return rng.pick(developing);
  if (!others.empty() && (ply < 60 || rng.percent(70))) return rng.pick(others);
  return rng.pick(moves);
}

/// Ends some games on a double pawn step so many lines carry an en passant
/// square; mostly one an enemy pawn could really take, since those are
/// rarer in play than false ones.
bool chooseDoublePush(Rng& rng, const Position& pos, const std::vector<Move>& moves, Move& chosen) {
  std::vector<Move> pushes, takeable;
  for (const Move& move : moves) {
    if (!isDoublePush(pos, move)) continue;
    pushes.push_back(move);
    if (enemyPawnBeside(pos, move.to)) takeable.push_back(move);
  }
  if (pushes.empty()) return false;
  chosen = !takeable.empty() && rng.percent(80) ? rng.pick(takeable) : rng.pick(pushes);
  return true;
}

std::vector<int> squaresHolding(const Position& pos, char piece) {
  std::vector<int> squares;
  for (int square = 0; square < 64; ++square)
    if (pos.board[square] == piece) squares.push_back(square);
  return squares;
}

/// Odds games and lopsided positions, so pawn counts and material differ
/// between the sides by anything from nothing to more than eight pawns.
void giveOdds(Rng& rng, Position& pos) {
  const bool white = rng.percent(50);
  auto own = [&](char piece) { return static_cast<char>(white ? piece : std::tolower(piece)); };
  std::vector<int> pawns = squaresHolding(pos, own('P'));
  for (int removed = rng.below(9); removed > 0 && !pawns.empty(); --removed) {
    const int index = rng.below(static_cast<int>(pawns.size()));
    pos.board[pawns[index]] = kEmpty;
    pawns.erase(pawns.begin() + index);
  }
  for (int removed = rng.below(5); removed > 0; --removed) {
    std::vector<int> pieces;
    for (char piece : {'N', 'B', 'R', 'Q'})
      for (int square : squaresHolding(pos, own(piece))) pieces.push_back(square);
    if (pieces.empty()) break;
    pos.board[rng.pick(pieces)] = kEmpty;
  }
}

/// Gathers three (sometimes four) pawns of one side on one file.
void triplePawns(Rng& rng, Position& pos) {
  const char pawn = rng.percent(50) ? 'P' : 'p';
  const int file = rng.below(8);
  const int wanted = rng.percent(10) ? 4 : 3;
  // Each pass moves one pawn onto the file, or stops.
  while (true) {
    int onFile = 0;
    std::vector<int> freeSquares, elsewhere;
    for (int rank = 1; rank <= 6; ++rank) {
      const int square = squareOf(file, rank);
      if (pos.board[square] == pawn) ++onFile;
      if (pos.board[square] == kEmpty) freeSquares.push_back(square);
    }
    if (onFile >= wanted || freeSquares.empty()) break;
    for (int square : squaresHolding(pos, pawn))
      if (fileOf(square) != file) elsewhere.push_back(square);
    if (!elsewhere.empty())
      pos.board[rng.pick(elsewhere)] = kEmpty;
    else if (squaresHolding(pos, pawn).size() >= 8)
      break;
    pos.board[rng.pick(freeSquares)] = pawn;
  }
  pos.enPassant = -1;  // the last double step no longer stands as it was
}

std::string placement(const Position& pos) {
  std::string text;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char piece = pos.board[squareOf(file, rank)];
      if (piece == kEmpty) {
        ++empty;
        continue;
      }
      if (empty > 0) text += static_cast<char>('0' + empty);
      empty = 0;
      text += piece;
    }
    if (empty > 0) text += static_cast<char>('0' + empty);
    if (rank > 0) text += '/';
  }
  return text;
}

/// Castling letters only where king and rook still stand at home, so the
/// field agrees with the board even after odds were given.
std::string castlingField(const Position& pos) {
  std::string text;
  if (pos.castling[0] && pos.board[4] == 'K' && pos.board[7] == 'R') text += 'K';
  if (pos.castling[1] && pos.board[4] == 'K' && pos.board[0] == 'R') text += 'Q';
  if (pos.castling[2] && pos.board[60] == 'k' && pos.board[63] == 'r') text += 'k';
  if (pos.castling[3] && pos.board[60] == 'k' && pos.board[56] == 'r') text += 'q';
  return text.empty() ? "-" : text;
}

// ---------------------------------------------------------------- lines

// Names and places for ids and comments; several carry UTF-8 bytes above 127.
const std::vector<std::string> kPlayers = {"Müller",  "Réti",     "Ståhlberg",  "Gligorić",  "Nimzowitsch",
                                           "Sämisch", "Alekhine", "Capablanca", "Tal",       "Portisch",
                                           "Lékó",    "Åkesson",  "Schlechter", "Spielmann", "Ljubojević",
                                           "Hübner",  "Jiménez",  "Øst-Hansen", "Keres",     "Smyslov"};
const std::vector<std::string> kPlaces = {"Köln",        "Zürich",       "Reykjavík",    "Malmö",
                                          "Bad Nauheim", "Linares",      "Wijk aan Zee", "Škofja Loka",
                                          "Moscow",      "Buenos Aires", "Hastings",     "Plovdiv"};
// Older files use Latin-1, whose bytes above 127 are not valid UTF-8.
const std::vector<std::string> kLatin1Names = {"M\xFCller", "Z\xFCrich", "G\xF6teborg", "Sch\xF6n",
                                               "J\xE1nos"};
const std::vector<std::string> kIdPrefixes = {"BK", "WAC", "ECM", "STS", "pos", "kaufman", "arasan"};

enum class LineEnd { Lf, CrLf, Cr };

class Generator {
 public:
  explicit Generator(std::uint64_t initial) : rng_(initial) {}

  /// Fills the block with whole lines until it reaches `size` bytes.
  void fill(std::size_t size) {
    // A record first: a block copy never starts with an empty line,
    // which after a lone CR would merge into a CR LF.
    emitRecord(Position::start());
    while (text_.size() < size) playGame();
  }

  const std::string& text() const { return text_; }
  /// Offset just past each line end, in order.
  const std::vector<std::size_t>& lineEnds() const { return lineEnds_; }

 private:
  void playGame() {
    Position pos = Position::start();
    const bool epOnlyWhenCapturable = rng_.percent(30);
    if (rng_.percent(12)) giveOdds(rng_, pos);
    const int plies = rng_.percent(85) ? rng_.below(90) : 90 + rng_.below(90);
    // Tripling happens a ply or more before the end, so the en passant
    // field of every emitted line comes from a real move.
    const int tripleAt = rng_.percent(8) ? std::max(0, plies - 1 - rng_.below(3)) : -1;

    if (rng_.percent(10)) emitLine(pos);
    for (int ply = 0; ply < plies; ++ply) {
      if (ply == tripleAt) triplePawns(rng_, pos);
      const std::vector<Move> moves = generateMoves(pos);
      if (moves.empty()) break;
      const bool last = ply == plies - 1;
      Move move;
      if (!(last && rng_.percent(30) && chooseDoublePush(rng_, pos, moves, move)))
        move = chooseMove(rng_, pos, moves, ply);
      applyMove(pos, move, epOnlyWhenCapturable);
      if (last || rng_.percent(20)) emitLine(pos);
    }
  }

  /// A record, sometimes preceded by a blank line or one of only blanks/tabs.
  void emitLine(const Position& pos) {
    const int roll = rng_.below(100);
    if (roll < 2) {
      endLine(true);
    } else if (roll < 3) {
      for (int n = 1 + rng_.below(6); n > 0; --n) text_ += rng_.percent(50) ? ' ' : '\t';
      endLine(false);
    }
    emitRecord(pos);
  }

  void emitRecord(const Position& pos) {
    const int style = rng_.below(100);
    auto separator = [&]() -> std::string {
      if (style < 85) return " ";
      if (style < 92) return "\t";
      static const std::vector<std::string> mixed = {" ", "  ", "\t", " \t", "\t\t", "   "};
      return rng_.pick(mixed);
    };

    text_ += placement(pos);
    text_ += separator();
    text_ += pos.whiteToMove ? 'w' : 'b';
    text_ += separator();
    text_ += castlingField(pos);
    text_ += separator();
    text_ += pos.enPassant < 0 ? "-" : squareName(pos.enPassant);
    const std::string ops = operations(pos);
    if (!ops.empty()) text_ += separator() + ops;
    if (rng_.percent(3)) text_ += rng_.percent(50) ? " " : "\t";  // trailing blank
    endLine(false);
  }

  // The random draws are made one statement at a time: the operands of an
  // overloaded + are evaluated in no fixed order, and the file must not
  // depend on the compiler.
  std::string operations(const Position& pos) {
    const std::vector<Move> moves = generateMoves(pos);
    auto someMove = [&]() { return moves.empty() ? std::string("Kh1") : san(pos, rng_.pick(moves)); };
    auto number = [](int n) { return std::to_string(n); };
    const std::string id = number(++idCounter_);

    const int roll = rng_.below(100);
    if (roll < 25) {
      const std::string best = someMove();
      return "bm " + best + "; id \"" + rng_.pick(kIdPrefixes) + "." + id + "\";";
    }
    if (roll < 45) return "hmvc " + number(pos.halfmoveClock) + "; fmvn " + number(pos.fullmoveNumber) + ";";
    if (roll < 58) return number(pos.halfmoveClock) + " " + number(pos.fullmoveNumber);  // FEN-style counters
    if (roll < 66) return "";
    if (roll < 78) {
      const std::string white = rng_.pick(kPlayers);
      const std::string black = rng_.pick(kPlayers);
      const std::string place = rng_.pick(kPlaces);
      const int year = 1900 + rng_.below(124);
      return "c0 \"" + white + " - " + black + ", " + place + " " + number(year) + "\";";
    }
    if (roll < 89) {
      const int eval = rng_.below(600) - 300;
      const int depth = 8 + rng_.below(30);
      return "ce " + number(eval) + "; acd " + number(depth) + "; pv " + someMove() + ";";
    }
    if (roll < 97) {
      const std::string best = someMove();
      const std::string avoid = someMove();
      return "bm " + best + "; am " + avoid + "; id \"" + rng_.pick(kPlayers) + " " + id + "\";";
    }
    return "id \"" + rng_.pick(kLatin1Names) + " " + id + "\";";
  }

  /// Mostly LF; now and then a stretch of CR LF, and rarely of lone CR.
  void endLine(bool emptyLine) {
    if (stretchLeft_ > 0) {
      --stretchLeft_;
    } else {
      end_ = LineEnd::Lf;
      if (rng_.below(7000) == 0) {
        end_ = LineEnd::CrLf;
        stretchLeft_ = 50 + rng_.below(1500);
      } else if (rng_.below(20000) == 0) {
        end_ = LineEnd::Cr;
        stretchLeft_ = 10 + rng_.below(50);
      }
    }
    const bool afterLoneCr = !text_.empty() && text_.back() == '\r';
    if (end_ == LineEnd::Cr) {
      text_ += '\r';
    } else if (end_ == LineEnd::CrLf || (emptyLine && afterLoneCr)) {
      // An empty line ended by a bare LF right after a lone CR would read
      // as one CR LF end, one line fewer than written.
      text_ += "\r\n";
    } else {
      text_ += '\n';
    }
    lineEnds_.push_back(text_.size());
  }

  Rng rng_;
  std::string text_;
  std::vector<std::size_t> lineEnds_;
  LineEnd end_ = LineEnd::Lf;
  int stretchLeft_ = 0;
  int idCounter_ = 0;
};

bool parseSize(const char* text, std::uint64_t& size) {
  char* end = nullptr;
  if (*text < '0' || *text > '9') return false;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*end != '\0') return false;
  size = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t size = kDefaultSize;
  if (argc < 2 || argc > 3 || (argc == 3 && !parseSize(argv[2], size))) {
    std::fprintf(stderr, "usage: epd_gen <output-path> [size-bytes]   (default %llu)\n",
                 static_cast<unsigned long long>(kDefaultSize));
    return 2;
  }

  Generator generator(kSeed);
  generator.fill(static_cast<std::size_t>(std::min<std::uint64_t>(size, kBlockSize)));
  const std::string& block = generator.text();
  const std::vector<std::size_t>& ends = generator.lineEnds();

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::uint64_t lines = 0;
  std::uint64_t left = size;
  bool ok = true;
  while (ok && left >= block.size()) {
    ok = std::fwrite(block.data(), 1, block.size(), out) == block.size();
    left -= block.size();
    lines += ends.size();
  }
  // The last copy holds only the lines that fit whole, so the file is at
  // most `size` bytes and never ends mid-line.
  const std::size_t whole =
      static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), left) - ends.begin());
  if (ok && whole > 0) {
    ok = std::fwrite(block.data(), 1, ends[whole - 1], out) == ends[whole - 1];
    lines += whole;
  }
  if (std::fclose(out) != 0) ok = false;
  if (!ok) {
    std::perror(argv[1]);
    return 1;
  }
  std::printf("%llu\n", static_cast<unsigned long long>(lines));
  return 0;
}
