-- The countries of the server's generated players and their shares of every 100 consecutive ids
-- (server/vxserver/seed_players.cpp, kGeneratedCountries): the upload keeps each player's stored
-- country, and the list asks for countries as often as they are stored.
local shares = {
  {"US", 14}, {"IN", 10}, {"BR", 9}, {"VN", 8}, {"JP", 6}, {"DE", 6}, {"FR", 5}, {"GB", 5}, {"EG", 4},
  {"AU", 4}, {"ID", 4}, {"MX", 4}, {"TR", 3}, {"RU", 3}, {"KR", 3}, {"TH", 2}, {"PH", 2}, {"IT", 2},
  {"ES", 2}, {"HK", 1}, {"Null", 3},
}

local by_slot = {}
for _, s in ipairs(shares) do
  for _ = 1, s[2] do by_slot[#by_slot + 1] = s[1] end
end
assert(#by_slot == 100, "the shares must add up to 100")

countries = {}
-- The country of generated player `index`.
function countries.of(index) return by_slot[(index * 7) % 100 + 1] end
-- A country drawn in the stored proportions.
function countries.draw() return by_slot[math.random(1, 100)] end
return countries
