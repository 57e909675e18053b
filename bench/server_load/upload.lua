-- wrk script: the score upload (R1) with the game's fields in its order. idUser is spread over
-- the 100,000 generated players, each keeping its stored country; names with blanks and
-- non-ASCII letters, "Null" or an allow-listed avatar, a rising score, now and then a race result
-- with its batch. Counts replies other than "Done".
dofile("countries.lua")

local threads = {}
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
  table.insert(threads, thread)
end

local names = {"Ana", "No+name", "Player", "Zo%C3%AB", "Chen+Wei", "Dara", "%E3%82%86%E3%81%8D", "Omar+B"}
local hex = "0123456789abcdef"

local function batch()
  local t = {}
  for i = 1, 32 do
    local k = math.random(1, 16)
    t[i] = hex:sub(k, k)
  end
  return table.concat(t)
end

function init(args)
  math.randomseed(id * 104729 + os.time())
  sent = 0
  not_done = 0
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
end

function request()
  local index = math.random(0, 99999)
  sent = sent + 1
  -- Near the player's stored best (seed_players.cpp) and rising with the run, about as fast as
  -- the plausibility check lets a best rise.
  local score = 100 + (index * 7919) % 100000 + math.random(0, 200) + math.floor(sent / 100)
  local avatar = "Null"
  if index % 3 == 0 then
    avatar = "https%3A%2F%2Fgraph.facebook.com%2F" .. (100000000 + index) ..
             "%2Fpicture%3Fg%26width%3D128%26height%3D128"
  end
  local win, lose, fail = 0, 0, 0
  local roll = math.random(1, 10)
  if roll == 1 then win = 1 elseif roll == 2 then lose = 1 elseif roll == 3 then lose, fail = 1, 1 end
  local body = string.format(
      "table=useVexadrome&idUser=p%06d&name=%s&avatar=%s&score=%d&country=%s&win=%d&lose=%d&fail=%d",
      index, names[index % #names + 1], avatar, score, countries.of(index), win, lose, fail)
  if win + lose + fail > 0 then body = body .. "&batch=" .. batch() end
  return wrk.format(nil, nil, nil, body)
end

function response(status, headers, body)
  if status ~= 200 or body ~= "Done" then not_done = not_done + 1 end
end

function done(summary, latency, requests)
  local bad = 0
  for _, t in ipairs(threads) do bad = bad + t:get("not_done") end
  io.write(string.format("replies other than Done: %d\n", bad))
end
