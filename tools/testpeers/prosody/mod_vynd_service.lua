-- Plays the Vynd service inside prosody for the client's tests.
--
-- Sign-in: takes the SASL `auth` element ahead of prosody's own PLAIN. The identity is the
-- bare JID, and the password is bound to the stream it is sent on:
--   word/machine/key/SHA1HEX(word/machine/key/login .. salt) .. "/" .. stream id
-- with the salt from `vynd_salt`. Every auth attempt is appended to `vynd_auth_log` (with
-- whether the stream was encrypted), so tests can tell that no credential was sent.
--
-- Logins listed in `vynd_temporary_failures` are refused with "temporary-auth-failure".
--
-- Accounts (the sign-in block below): `vynd_keys` maps a login to its key number. An own
-- account signs in only with its key; the shared account `vynd_shared_login` with its own key
-- and resource "app", or with a user's login in place of the key and as its resource. Such a
-- session's request "token" (the text, or the method of a queue's request) is answered with
-- the "$sc$" line of that login's token:
-- "<k>.<t>", t the hexadecimal HMAC-SHA256 over "<k>/<login>/<m>" keyed with `vynd_token_key`,
-- m the machine identifier of the password.
--
-- Confirmation codes: `vynd_confirmation_codes` maps a login to the code the service has sent
-- it. The shared account confirming such a login is refused with "not-authorized" (the code is
-- out; the client asks the user for it), and the login's own account signs in with the code in
-- place of its key number.
--
-- Package requests (the "get" of a screen, kind line "interf"): `vynd_packages` maps a
-- package path (the request's third line, "mwnd/vynd", "dlgs/test", ...) to its reply, a text
-- in the form the request queue decodes (zlib, then Base64), or to a list of such texts
-- answered in turn, the last one from then on. The main package "mwnd/vynd" is answered, when
-- the table has no entry for it, with `vynd_main_package` when that is set, else with the test
-- service's own main screen: the files of main_package/ beside this module (its script main.pas
-- and its texts "<language>.lng" in the request's language, the first line of its text, or in
-- English when there are none of it), with the signed-in user's record ("$ud$") in its data,
-- named by `vynd_user_names` (login to name; the login itself when it names none); the shared
-- account gets an empty package. Every answered package request is appended to
-- `vynd_request_log`, its lines joined by "|".
--
-- Room requests (path "<kind>/<name>" of a room kind: "rcus", "ruse", "rcha", "rgam"), for a
-- room that `vynd_packages` or `vynd_rooms` names. Its "get" is answered with the room's
-- package and the start reply of the request's mode (the parameters after the hash line: the
-- user descriptor, the mode, the server id of "open"). The room's `vynd_packages` entry is its
-- package text (the "[INTERF_BEGIN]" block) in Base64 without zlib, since the module adds the
-- start reply behind it and compresses the whole; a list of them is answered in turn. What the
-- service knows of the room, `vynd_rooms` by path, each field optional:
--   { title = "...", description = "...", manager = <user id>, lines = { "x=1", ... } }
-- The start reply, after the package:
--   "offline": the line "offline", the title and the description;
--   "new": the room's term with the next server id (from `vynd_first_room_id` on, 1000 when
--     unset), not done and managed by the requester; "open" and any other mode: the term with
--     the given server id, done and managed by the room's `manager` (0 when it names none);
--     then the requester's user record, "title|description" (the room's name when it has no
--     title) and the room's further `lines`.
-- The term is the one the room start reads its server id and manager flag from:
--   {<kind>_<name>,[{i__,[{id,<server id>},{done,<true|false>},{manager,<user id>}]}]}.
-- A "get" whose hash line names the cache hash of the room's package ("<content hash>#<cache
-- hash>") is answered without the package, as the service answers a client that has it cached
-- (the refresh "info" of a room started from its cache): the start reply alone.
-- A room's "out" is answered "ok". Both are appended to `vynd_request_log` as packages are.
--
-- Rosters: `vynd_rosters` maps a login to its roster items ({ [jid] = { name, subscription } }),
-- put in place when prosody loads the roster. The accounts do not exist for prosody, which
-- therefore stores no roster change; the friend requests' changes are kept here and laid over
-- the items at each load; the friends of `vynd_online_friends` are online (its block below).
-- Pings the client sends to its own account are answered here (prosody answers only those to
-- the host), unless the session asked to have them swallowed.
--
-- Custom requests (`urn:xmpp:reqts`) to the host get the reply that `vynd_reqts_fixtures`
-- maps their text to. Texts starting with "trigger:" make the module send first:
--   trigger:push           a push forged as coming from another account, then a push from the host
--   trigger:presence       an available presence of another account
--   trigger:remove-bob     a roster push removing bob (trigger:remove-dave: dave)
--   trigger:subscribe      a subscription request with a nick from a stranger
--   trigger:block-troll    a block push for troll, who is in no roster
--   trigger:own-web        the own account's unavailable presence from resource "web"
--   trigger:own-app        the own account's unavailable presence from resource "app"
--   trigger:forged         a roster push from another account, an own-account presence from
--                          another domain and a contact presence from another domain
--   trigger:swallow-pings  the session's pings go unanswered from now on
--   trigger:dave-online    dave's available presence ("chat") from resource "app"
--   trigger:dave-offline   dave's unavailable presence from resource "app"
--   trigger:account-pushes a push from the host with the lines "capinv=1" and a "notification"
--                          of 23 values whose #22, the unread count, is 5; then the same two
--                          commands forged as coming from another account, with the values
--                          that would undo them ("capinv=" and the count 9)
--   trigger:room-pushes    each text of `vynd_room_pushes` (a list) as a push from the host,
--                          in order: what the service pushes to the members of a room
--   trigger:room-manager   (a room's request, whose first parameter is the room's server id,
--                          then a user id) the push "mngr=<server id>|<user id>"; the room is
--                          managed by that user in this session's later start and refresh replies
--   trigger:room-downtime  (a room's request: server id, then a text) the push
--                          "downtime=<server id>|<text>", the text empty when none is given
-- and then the fixture reply (a screen's request whose method line is a trigger runs it too,
-- and its reply is the fixture of the method line). The request "sent" is answered with what
-- the session sent of its own presence and of blocking: "presences <n> <show> <status> <nick>"
-- (the count of its available broadcast presences, and the last one), then one line per block,
-- unblock and probe with the JID it named.
local st = require "util.stanza";
local base64 = require "util.encodings".base64;
local hashes = require "util.hashes";
local jid_split = require "util.jid".split;
local make_authenticated = require "core.sessionmanager".make_authenticated;

local xmlns_sasl = "urn:ietf:params:xml:ns:xmpp-sasl";
local xmlns_reqts = "urn:xmpp:reqts";

local salt = module:get_option_string("vynd_salt", "");
local auth_log = module:get_option_string("vynd_auth_log");
local fixtures = module:get_option("vynd_reqts_fixtures", {});
local room_pushes = module:get_option("vynd_room_pushes", {});
local rosters = module:get_option("vynd_rosters", {});
local temporary_failures = module:get_option("vynd_temporary_failures", {});
local xmlns_roster = "jabber:iq:roster";
local xmlns_blocking = "urn:xmpp:blocking";

local function record(line)
	if not auth_log then return; end
	local file = io.open(auth_log, "a");
	if file then
		file:write(line, "\n");
		file:close();
	end
end

local function sasl_failure(condition)
	return st.stanza("failure", { xmlns = xmlns_sasl }):tag(condition);
end

-- When `password` is the service password of `login` followed by "/" and `streamid`: its
-- machine identifier and key part (a key number or a login); nothing otherwise.
local function password_parts(login, password, streamid)
	local suffix = "/" .. streamid;
	if #password <= #suffix or password:sub(-#suffix) ~= suffix then return nil; end
	local prefix, digest = password:sub(1, -#suffix - 1):match("^(.*/)(%x+)$");
	if not prefix or digest ~= hashes.sha1(prefix .. login .. salt, true):upper() then return nil; end
	return prefix:match("^[^/]*/(%d+)/(%d+)/$");
end

-- ---- Sign-in: key numbers, the shared account and its tokens ----
local keys = module:get_option("vynd_keys", {});
local shared_login = module:get_option_string("vynd_shared_login", "");
local token_key = module:get_option_string("vynd_token_key", "");
local confirmation_codes = module:get_option("vynd_confirmation_codes", {});

-- Whether `login` signs in with key part `k`, and the resource it must then bind (nil: any).
local function account_allows(login, k)
	local key = keys[login] and tostring(keys[login]);
	if login == shared_login then
		if k == key then return true, "app"; end
		return k ~= "0" and confirmation_codes[k] == nil, k;
	end
	local code = confirmation_codes[login] and tostring(confirmation_codes[login]);
	return k == key or k == code, nil;
end

local main_package = module:get_option_string("vynd_main_package", "");
local packages = module:get_option("vynd_packages", {});
local request_log = module:get_option_string("vynd_request_log");
-- How many requests of each package path were answered so far.
local package_requests = {};

-- ---- The test service's own main screen ----
local main_package_dir = module:get_directory() .. "/main_package";
local user_names = module:get_option("vynd_user_names", {});

local function file_lines(path)
	local file = io.open(path, "rb");
	if not file then return nil; end
	local text = file:read("a");
	file:close();
	if text:sub(-1) ~= "\n" then text = text .. "\n"; end
	local lines = {};
	for line in text:gmatch("([^\n]*)\n") do lines[#lines + 1] = line:gsub("\r$", ""); end
	return lines;
end

-- One entry of a screen package: its name and line count, then its lines.
local function package_entry(name, lines)
	return name .. "=" .. #lines .. "\r\n" .. table.concat(lines, "\r\n") .. "\r\n";
end

-- The zlib stream of `data` in stored (uncompressed) blocks: what the client inflates, made
-- without a zlib library.
local function zlib_stored(data)
	local a, b = 1, 0;
	for i = 1, #data do
		a = (a + data:byte(i)) % 65521;
		b = (b + a) % 65521;
	end
	local parts = { "\120\1" }; -- deflate, 32 KiB window, no dictionary, lowest level
	local at = 1;
	repeat
		local block = data:sub(at, at + 65534);
		at = at + #block;
		parts[#parts + 1] = string.pack("<BI2I2", at > #data and 1 or 0, #block, ~#block & 0xFFFF) .. block;
	until at > #data;
	parts[#parts + 1] = string.pack(">I4", (b << 16) | a);
	return table.concat(parts);
end

-- The user id of `login` in its record: its last six digits (1 when they are no number).
local function user_id(login)
	return tonumber(login:sub(-6)) or 1;
end

-- The user record of `login` as the client reads it ("$ud$", Base64): its id, version 0, the
-- extra byte, role 1 (a user), gender 0, a rating and quotas of zeros (the quotas' length byte
-- 10), rank and growth 0, the language, no platform, the name (each text as its byte length, 0
-- and its UTF-8 bytes), not invisible, and no blocked ids either way.
local function user_record(login, language)
	local function text(value)
		if value == "" then return string.pack("<i4", 0); end
		return string.pack("<i4", #value) .. "\0" .. value;
	end
	local id = user_id(login);
	return base64.encode(string.pack("<I4I4BBB", id, 0, 0, 1, 0) .. string.rep("\0", 16) .. "\10"
		.. string.rep("\0", 10) .. string.pack("<I2I4", 0, 0) .. text(language) .. text("")
		.. text(user_names[login] or login) .. "\0" .. string.pack("<I4I4", 0, 0));
end

-- The reply of the main package for `session`, in `language`: empty for the shared account,
-- which is nobody's screen; nothing when the files are missing.
local function own_main_package(session, language)
	if session.username == shared_login then return ""; end
	local script = file_lines(main_package_dir .. "/main.pas");
	local texts = file_lines(main_package_dir .. "/" .. (language or "") .. ".lng")
		or file_lines(main_package_dir .. "/en.lng");
	if not script or not texts then return nil; end
	local reply = "[INTERF_BEGIN]\r\n" .. package_entry("main.pas", script) .. package_entry("lng", texts)
		.. "[INTERF_END]\r\n$ud$=" .. user_record(session.username or "", language or "en") .. "\r\n";
	return base64.encode(zlib_stored(reply));
end
-- ---- end of the main screen ----

-- The reply to a request of the package at `path` for `session` in `language`, or nothing
-- when no fixture names it.
local function package_reply(path, session, language)
	local replies = packages[path];
	if replies == nil then
		if path ~= "mwnd/vynd" then return nil; end
		if main_package ~= "" then return main_package; end
		return own_main_package(session, language);
	end
	if type(replies) ~= "table" then return replies; end
	local n = (package_requests[path] or 0) + 1;
	package_requests[path] = n;
	return replies[math.min(n, #replies)];
end

-- ---- Room events: the managers the triggers gave, and the client's cached package ----
-- The managers that this session's triggers gave the rooms, by path.
local function room_manager(session, path)
	return session.vynd_room_managers and session.vynd_room_managers[path];
end

-- Whether `hash_line` (a "get"'s hash line: the content hash, then "#" and the cache hash when
-- the client has a cache) names the cache hash of `package`: the SHA-1, in upper-case
-- hexadecimal, of the text between its "[INTERF_BEGIN]" and "[INTERF_END]" lines, trimmed and
-- without line breaks.
local function package_cached(package, hash_line)
	local hash = (hash_line or ""):match("#(%x+)$");
	local block = package:match("%[INTERF_BEGIN%]\r?\n(.-)%[INTERF_END%]");
	if not hash or not block then return false; end
	block = block:match("^%s*(.-)%s*$"):gsub("[\r\n]", "");
	return block ~= "" and hashes.sha1(block, true):upper() == hash:upper();
end
-- ---- end of the room events' managers and cached packages ----

-- ---- Rooms: their start requests and their leaving ----
local rooms = module:get_option("vynd_rooms", {});
local next_room_id = module:get_option_number("vynd_first_room_id", 1000);
local room_kinds = { rcus = true, ruse = true, rcha = true, rgam = true };

-- The start reply of a room's "get" (request lines `lines`, see the list on top) for `session`.
local function room_start_reply(kind, name, room, lines, session)
	local title, description = room.title or name, room.description or "";
	local mode = lines[8];
	if mode == "offline" then
		return "offline\r\n" .. title .. "\r\n" .. description;
	end
	local id, done = tonumber(lines[9]) or 0, true;
	local manager = room_manager(session, lines[3]) or tonumber(room.manager) or 0;
	local user = user_record(session.username or "", lines[1] or "en");
	if mode == "new" then
		id, next_room_id, done = next_room_id, next_room_id + 1, false;
		manager = user_id(session.username or "");
	end
	local reply = { ("{%s_%s,[{i__,[{id,%d},{done,%s},{manager,%d}]}]}."):format(kind, name:lower(), id,
		tostring(done), manager), user, title .. "|" .. description };
	for _, line in ipairs(room.lines or {}) do reply[#reply + 1] = line; end
	return table.concat(reply, "\r\n");
end

-- The reply of a room's "get" or "out" (request lines `lines`), or nothing when the path is no
-- room the options name.
local function room_reply(lines, session)
	local kind, name = (lines[3] or ""):match("^(%a+)/(.+)$");
	if not kind or not room_kinds[kind] or (packages[lines[3]] == nil and rooms[lines[3]] == nil) then return nil; end
	if lines[5] == "out" then return "ok"; end
	if lines[5] ~= "get" then return nil; end
	local package = base64.decode(package_reply(lines[3]) or "") or "";
	if package_cached(package, lines[6]) then package = ""; end
	if package ~= "" and not package:match("\n$") then package = package .. "\r\n"; end
	return base64.encode(zlib_stored(package .. room_start_reply(kind, name, rooms[lines[3]] or {}, lines, session)));
end
-- ---- end of the rooms ----

-- Appends a request's lines to `vynd_request_log`, joined by "|".
local function log_request(lines)
	local file = request_log and io.open(request_log, "a");
	if file then
		file:write(table.concat(lines, "|"), "\n");
		file:close();
	end
end

-- The reply of a sign-in request, a package request or a room request (recorded in
-- `vynd_request_log`), or nothing for other texts.
local function signin_reply(session, text)
	local lines = {};
	for line in text:gmatch("[^\r\n]+") do lines[#lines + 1] = line; end
	local login = session.vynd_confirms;
	if (text == "token" or lines[5] == "token") and login and keys[login] then
		local k = tostring(keys[login]);
		return "$sc$=" .. k .. "." .. hashes.hmac_sha256(token_key, k .. "/" .. login .. "/" .. session.vynd_machine, true);
	end
	local reply = lines[2] == "interf"
		and (room_reply(lines, session) or lines[5] == "get" and package_reply(lines[3], session, lines[1]));
	if reply then
		log_request(lines);
		return reply;
	end
end

module:hook("pre-resource-bind", function(event)
	local wanted = event.session.vynd_resource;
	if wanted and event.resource ~= wanted then
		event.error = { type = "cancel", condition = "not-allowed", text = "this account binds " .. wanted };
		return false;
	end
end);
-- ---- end of the sign-in block ----

-- The three parts of a PLAIN message: authorisation identity, identity, password.
local function split_plain(message)
	local first = message:find("\0", 1, true);
	if not first then return nil; end
	local second = message:find("\0", first + 1, true);
	if not second then return nil; end
	return message:sub(1, first - 1), message:sub(first + 1, second - 1), message:sub(second + 1);
end

module:hook("stanza/" .. xmlns_sasl .. ":auth", function(event)
	local session, stanza = event.origin, event.stanza;
	if session.type ~= "c2s_unauthed" then return; end
	record("auth secure=" .. tostring(session.secure and true or false));
	if not session.secure then
		session.send(sasl_failure("encryption-required"));
		return true;
	end
	if stanza.attr.mechanism ~= "PLAIN" then
		session.send(sasl_failure("invalid-mechanism"));
		return true;
	end
	local message = base64.decode(stanza:get_text() or "") or "";
	local _, identity, password = split_plain(message);
	local node, host = jid_split(identity or "");
	if node and temporary_failures[node] then
		session.send(sasl_failure("temporary-auth-failure"));
		return true;
	end
	local machine, k;
	if node and host == module.host then machine, k = password_parts(node, password, session.streamid); end
	local allowed, resource = false, nil;
	if k then allowed, resource = account_allows(node, k); end
	if not allowed then
		session.send(sasl_failure("not-authorized"));
		return true;
	end
	session.vynd_resource, session.vynd_machine = resource, machine;
	if node == shared_login and resource ~= "app" then session.vynd_confirms = resource; end
	make_authenticated(session, node);
	session.sasl_handler = nil;
	session.send(st.stanza("success", { xmlns = xmlns_sasl }));
	session:reset_stream();
	return true;
end, 10);

local rostermanager = require "core.rostermanager";
local friend_names = module:get_option("vynd_friend_names", {});
-- The friend requests' changes by login: { [jid] = name }.
local renamed = {};

-- Renames (or adds) the roster item of `jid` of the session's account, in the live roster
-- and in the changes laid over later loads. No roster push tells the client: it renames the
-- friend itself from the request's reply, and its roster reload reads this item.
local function rename_friend(session, jid, name)
	local username = session.username;
	renamed[username] = renamed[username] or {};
	renamed[username][jid] = name;
	local roster = rostermanager.load_roster(username, module.host);
	local item = roster[jid];
	if not item then
		item = { subscription = "none", groups = {} };
		roster[jid] = item;
	end
	item.name = name;
end

local function roster_item_text(session, jid)
	local item = jid and rostermanager.load_roster(session.username, module.host)[jid];
	if not item then return "none"; end
	return (item.name or "") .. "/" .. (item.subscription or "none");
end

local function push(session, from, text)
	session.send(st.iq({ type = "set", id = "push" .. tostring(os.time()), from = from, to = session.full_jid })
		:tag("reqts", { xmlns = xmlns_reqts }):text(text));
end

-- A "notification" line of 23 values: 1 to 23, with the unread count as #22.
local function notification_line(count)
	local values = {};
	for i = 1, 23 do values[i] = tostring(i); end
	values[22] = tostring(count);
	return "notification=" .. table.concat(values, "|");
end

-- Sends what the trigger `text` names (see the list on top); other texts send nothing.
local function run_trigger(session, text)
	if text == "trigger:push" then
		push(session, "mallory@" .. module.host .. "/app", "forged");
		push(session, module.host, "push");
	elseif text == "trigger:presence" then
		session.send(st.presence({ from = "friend@" .. module.host .. "/app", to = session.full_jid })
			:tag("show"):text("chat"):up());
	elseif text == "trigger:remove-bob" or text == "trigger:remove-dave" then
		session.send(st.iq({ type = "set", id = "rp1", to = session.full_jid })
			:tag("query", { xmlns = xmlns_roster })
			:tag("item", { jid = text:sub(#"trigger:remove-" + 1) .. "@" .. module.host, subscription = "remove" }));
	elseif text == "trigger:subscribe" then
		session.send(st.presence({ from = "stranger@" .. module.host, to = session.full_jid, type = "subscribe" })
			:tag("nick", { xmlns = "http://jabber.org/protocol/nick" }):text("Stranger"):up());
	elseif text == "trigger:block-troll" then
		session.send(st.iq({ type = "set", id = "bp1", to = session.full_jid })
			:tag("block", { xmlns = xmlns_blocking }):tag("item", { jid = "troll@" .. module.host }));
	elseif text == "trigger:own-web" or text == "trigger:own-app" then
		local resource = text == "trigger:own-web" and "web" or "app";
		session.send(st.presence({ from = session.username .. "@" .. module.host .. "/" .. resource,
			to = session.full_jid, type = "unavailable" }));
	elseif text == "trigger:forged" then
		session.send(st.iq({ type = "set", id = "fp1", from = "mallory@" .. module.host .. "/app", to = session.full_jid })
			:tag("query", { xmlns = xmlns_roster })
			:tag("item", { jid = "bob@" .. module.host, subscription = "remove" }));
		session.send(st.presence({ from = session.username .. "@evil.test/app", to = session.full_jid,
			type = "unavailable" }));
		session.send(st.presence({ from = "bob@evil.test/app", to = session.full_jid })
			:tag("show"):text("dnd"):up());
	elseif text == "trigger:swallow-pings" then
		session.vynd_swallow_pings = true;
	elseif text == "trigger:dave-online" then
		session.send(st.presence({ from = "dave@" .. module.host .. "/app", to = session.full_jid })
			:tag("show"):text("chat"):up());
	elseif text == "trigger:dave-offline" then
		session.send(st.presence({ from = "dave@" .. module.host .. "/app", to = session.full_jid, type = "unavailable" }));
	elseif text == "trigger:account-pushes" then
		push(session, module.host, "capinv=1\n" .. notification_line(5));
		push(session, "mallory@" .. module.host .. "/app", "capinv=\n" .. notification_line(9));
	elseif text == "trigger:room-pushes" then
		for _, line in ipairs(room_pushes) do push(session, module.host, line); end
	end
end

-- ---- Room events: the triggers of a new manager and of the room's end ----
-- Runs the room trigger of a room's request `lines` (language, kind, path, version line, method,
-- parameters): what the service pushes to each member of the room; false for other methods.
local function room_event_trigger(session, lines)
	local method, server_id, value = lines[5], lines[6] or "", lines[7] or "";
	if method == "trigger:room-manager" then
		session.vynd_room_managers = session.vynd_room_managers or {};
		session.vynd_room_managers[lines[3] or ""] = tonumber(value);
		push(session, module.host, "mngr=" .. server_id .. "|" .. value);
	elseif method == "trigger:room-downtime" then
		push(session, module.host, "downtime=" .. server_id .. "|" .. value);
	else
		return false;
	end
	return true;
end
-- ---- end of the room event triggers ----

-- ---- Chat rooms: a member's message pushed to the room, and the members' chat requests ----
--   trigger:room-text  (a room's request: server id, then the sender's key, the addressee and
--                      the text in Base64) the push "txt=<server id>|<sender>|<addressee>|<text>":
--                      what the service pushes to the other members when one sends a message
-- A chat room's "msgtxt" and "msgvc" (path "rcha/<name>" of a room the options name) are
-- answered "ok" and appended to `vynd_request_log`, so that a test reads what the room sent.
local chat_requests = { msgtxt = true, msgvc = true };

-- Runs the chat trigger of a room's request `lines`; false for other methods.
local function chat_trigger(session, lines)
	if lines[5] ~= "trigger:room-text" then return false; end
	push(session, module.host, "txt=" .. table.concat({ lines[6] or "", lines[7] or "", lines[8] or "",
		lines[9] or "" }, "|"));
	return true;
end

-- The reply of a chat room's chat request `lines` (logged), or nothing for other requests.
local function chat_request_reply(lines)
	local path = lines[3] or "";
	if not chat_requests[lines[5]] or not path:match("^rcha/.")
		or (packages[path] == nil and rooms[path] == nil) then
		return nil;
	end
	log_request(lines);
	return "ok";
end
-- ---- end of the chat rooms ----

-- ---- Game rooms: one scripted online game ----
-- `vynd_game_rooms` maps the path of a game room ("rgam/<name>", a room the options name) to the
-- script of the game the service plays with the signed-in member:
--   { start = { push, ... }, forged = { push, ... },
--     synch = { step, ... }, bot = { step, ... }, wake = { step, ... } }
-- a step being { reply = "<reply text>", pushes = { push, ... } }.
--   trigger:game-start   (a room's request) each text of `start` as a push from the host, in
--                        order: the game's "gamestart" and what the service pushes with it
--   trigger:game-forged  (a room's request) each text of `forged` as a push from another
--                        account: what a member must never take for the service's
-- The room's "synch", "bot" and "wake" are appended to `vynd_request_log`; the n-th request of a
-- method in a session gets the n-th step of its list (the last one from then on): the step's
-- reply, then its pushes from the host, in order (the service's step after its answer).
local game_rooms = module:get_option("vynd_game_rooms", {});
local game_methods = { synch = true, bot = true, wake = true };

-- Runs the game trigger of a room's request `lines`; false for other methods and rooms.
local function game_trigger(session, lines)
	local game = game_rooms[lines[3] or ""];
	if not game then return false; end
	if lines[5] == "trigger:game-start" then
		for _, text in ipairs(game.start or {}) do push(session, module.host, text); end
	elseif lines[5] == "trigger:game-forged" then
		for _, text in ipairs(game.forged or {}) do push(session, "mallory@" .. module.host .. "/app", text); end
	else
		return false;
	end
	return true;
end

-- The scripted step that answers a game room's request `lines` (logged), or nothing for other
-- requests, rooms, and methods the script has no step for.
local function game_step(session, lines)
	local path, method = lines[3] or "", lines[5];
	local game = game_rooms[path];
	local steps = game and game_methods[method] and game[method];
	if not steps or #steps == 0 then return nil; end
	session.vynd_game_steps = session.vynd_game_steps or {};
	local key = path .. "|" .. method;
	local n = (session.vynd_game_steps[key] or 0) + 1;
	session.vynd_game_steps[key] = n;
	log_request(lines);
	return steps[math.min(n, #steps)];
end
-- ---- end of the game rooms ----

-- Fixture replies of the request queue's tests, chosen by the method line of the queue's
-- request text (language, kind, path, version line, method, parameters; one per line):
--   meta    a reply with meta lines before its text
--   err     the reply "err"
--   echo    the reply "echo"
--   late    its reply half a second later
--   silent  no reply; its identifier is remembered
--   reuse   first a reply carrying the identifier of the last silent request (which a request
--           of a later connection may have again), then its own reply
--   kick    no reply; the session is closed with "system-shutdown"
--   screen  the reply "screen <path> <parameters joined by "|">": a screen's request, echoed
--           so that its test sees what it sent
--   unanswered  no reply ever (a request still awaiting it when its screen goes)
--   afriend  the friend request with the JID as its parameter: the account's roster item of
--            that JID is renamed on the server (added, subscription "none", when it has none)
--            to the name `vynd_friend_names` gives the JID (its user part when none), without
--            a roster push, and the reply is "ok/added/<jid>/<name>"
--   roster   the server's roster item of the JID given as parameter: "<name>/<subscription>",
--            or "none"
-- Returns true when the text was a queue request it answered (or chose not to).
local last_silent_id;
local function queue_fixture(session, stanza, text)
	local lines = {};
	-- The parser hands line breaks over as LF.
	for line in (text .. "\n"):gmatch("([^\r\n]*)[\r\n]") do lines[#lines + 1] = line; end
	if lines[2] ~= "interf" then return false; end
	local method = lines[5];
	local function reply(id, body)
		local answer = st.reply(stanza):tag("reqts", { xmlns = xmlns_reqts }):text(body);
		answer.attr.id = id;
		session.send(answer);
	end
	if method == "meta" then
		reply(stanza.attr.id, "$ip$=10.1.2.3\r\n$fr$=1\r\nmeta body");
	elseif method == "err" or method == "echo" then
		reply(stanza.attr.id, method);
	elseif method == "late" then
		module:add_timer(0.5, function() reply(stanza.attr.id, "late"); end);
	elseif method == "silent" then
		last_silent_id = stanza.attr.id;
	elseif method == "reuse" then
		if last_silent_id then reply(last_silent_id, "reused"); end
		reply(stanza.attr.id, "own");
	elseif method == "kick" then
		session:close({ condition = "system-shutdown" });
	elseif method == "screen" then
		reply(stanza.attr.id, "screen " .. (lines[3] or "") .. " " .. table.concat(lines, "|", 6));
	elseif method == "unanswered" then
		-- Nothing: the request awaits its reply until it is cancelled or times out.
	elseif method == "afriend" and lines[6] and lines[6] ~= "" then
		local jid = lines[6];
		local name = friend_names[jid] or jid_split(jid) or jid;
		rename_friend(session, jid, name);
		reply(stanza.attr.id, "ok/added/" .. jid .. "/" .. name);
	elseif method == "roster" then
		reply(stanza.attr.id, roster_item_text(session, lines[6]));
	elseif method and method:sub(1, #"trigger:") == "trigger:" then
		if not room_event_trigger(session, lines) and not chat_trigger(session, lines)
			and not game_trigger(session, lines) then
			run_trigger(session, method);
		end
		reply(stanza.attr.id, fixtures[method] or ("no fixture: " .. method));
	else
		local step = game_step(session, lines);
		if step then
			reply(stanza.attr.id, step.reply or "");
			for _, text in ipairs(step.pushes or {}) do push(session, module.host, text); end
			return true;
		end
		local answer = chat_request_reply(lines);
		if not answer then return false; end
		reply(stanza.attr.id, answer);
	end
	return true;
end

-- Friends online: `vynd_online_friends` maps a login to JIDs of its roster that are online in
-- the service's program (resource "app", show "chat"). The accounts do not exist for prosody,
-- which would answer the probes a session's first available presence sends them with
-- "unavailable"; the module answers them as the server of real accounts would.
local online_friends = module:get_option("vynd_online_friends", {});

module:hook("presence/bare", function(event)
	local stanza = event.stanza;
	if stanza.attr.type ~= "probe" then return; end
	local user = jid_split(stanza.attr.from or "");
	for _, friend in ipairs(online_friends[user] or {}) do
		if friend == stanza.attr.to then
			module:send(st.presence({ from = friend .. "/app", to = stanza.attr.from }):tag("show"):text("chat"):up());
			return true;
		end
	end
end, 10);

-- What each session sends of its presence and of blocking, for the request "sent".
module:hook("pre-stanza", function(event)
	local session, stanza = event.origin, event.stanza;
	if stanza.name == "presence" and not stanza.attr.to and not stanza.attr.type then
		session.vynd_presences = (session.vynd_presences or 0) + 1;
		session.vynd_last_presence = (stanza:get_child_text("show") or "") .. " "
			.. (stanza:get_child_text("status") or "") .. " "
			.. (stanza:get_child_text("nick", "http://jabber.org/protocol/nick") or "");
	elseif stanza.name == "presence" and stanza.attr.type == "probe" then
		session.vynd_sent = (session.vynd_sent or "") .. "\nprobe " .. (stanza.attr.to or "");
	elseif stanza.name == "iq" and stanza.attr.type == "set" then
		for _, verb in ipairs({ "block", "unblock" }) do
			local list = stanza:get_child(verb, xmlns_blocking);
			local item = list and list:get_child("item");
			if item then session.vynd_sent = (session.vynd_sent or "") .. "\n" .. verb .. " " .. (item.attr.jid or ""); end
		end
	end
end, 10);

local function sent_reply(session)
	return "presences " .. tostring(session.vynd_presences or 0) .. " " .. (session.vynd_last_presence or "")
		.. (session.vynd_sent or "");
end

module:hook("iq-get/host/" .. xmlns_reqts .. ":reqts", function(event)
	local session, stanza = event.origin, event.stanza;
	local text = stanza.tags[1]:get_text() or "";
	if queue_fixture(session, stanza, text) then return true; end
	run_trigger(session, text);
	local reply = signin_reply(session, text) or fixtures[text]
		or (text == "sent" and sent_reply(session)) or ("no fixture: " .. text);
	session.send(st.reply(stanza):tag("reqts", { xmlns = xmlns_reqts }):text(reply));
	return true;
end);

module:hook("roster-load", function(event)
	for jid, item in pairs(rosters[event.username] or {}) do
		if not event.roster[jid] then
			event.roster[jid] = { name = item.name, subscription = item.subscription or "none", groups = {} };
		end
	end
	for jid, name in pairs(renamed[event.username] or {}) do
		local item = event.roster[jid] or { subscription = "none", groups = {} };
		item.name = name;
		event.roster[jid] = item;
	end
end);

module:hook("iq-get/self/urn:xmpp:ping:ping", function(event)
	if not event.origin.vynd_swallow_pings then
		event.origin.send(st.reply(event.stanza));
	end
	return true;
end);
