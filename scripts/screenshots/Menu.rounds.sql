-- The round log of the menu's player (applied to the log the game made from the history): level 2
-- played 240 times over two months, getting quicker, with a few slow outliers and fails; two
-- attempts of level 1 beside its five imported entries; a few levels more for the skill profile;
-- and the daily test's runs. Every value follows from the row's number, so the pictures repeat.
WITH RECURSIVE i(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM i WHERE n < 239)
INSERT INTO attempts(level_id, started_utc, ended_utc, utc_offset_min, rounds_asked, result, target, passed,
                     abandoned, countdown, input, game_version)
SELECT 1, s, s + 40, 60, 5, r, 45, r <= 45, 0, 1, 'touch', '0.1.0' FROM (
  SELECT 1793300000 + n * 21600 + (n * 7919 % 9000) AS s,
         CASE WHEN n % 47 = 17 THEN 160 + n % 40 ELSE 60 - n * 18 / 240 + (n * 7919 % 13) - 6 END AS r
  FROM i);
INSERT INTO attempts(level_id, started_utc, ended_utc, utc_offset_min, rounds_asked, result, target, passed,
                     abandoned, countdown, input, game_version)
VALUES (0, 1797500000, 1797500070, 60, 5, 702, 900, 1, 0, 1, 'touch', '0.1.0'),
       (0, 1797600000, 1797600066, 60, 5, 655, 900, 1, 0, 1, 'touch', '0.1.0');
-- Other levels, a month ago and now, for the skills.
WITH RECURSIVE i(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM i WHERE n < 11),
  l(level, target, now, before) AS (VALUES (3, 100, 92, 120), (7, 150, 170, 190), (9, 80, 70, 95),
                                           (13, 175, 160, 230), (16, 100, 118, 130), (20, 30, 26, 45),
                                           (12, 65, 60, 70), (18, 600, 640, 700))
INSERT INTO attempts(level_id, started_utc, ended_utc, utc_offset_min, rounds_asked, result, target, passed,
                     abandoned, countdown, input, game_version)
SELECT level, s, s + 60, 60, 5, r, target, r <= target, 0, 1, 'touch', '0.1.0' FROM (
  SELECT level, target, 1793300000 + n * 86400 + (n >= 6) * 3000000 + level * 600 AS s,
         (CASE WHEN n >= 6 THEN now ELSE before END) + (n * 7 + level) % 11 - 5 AS r
  FROM i, l);
INSERT INTO rounds(attempt_id, round, result, seconds, failed, interrupted, penalty)
SELECT id, k, v, v / 100.0, f, 0, CASE WHEN f THEN 100 END FROM (
  SELECT a.id, k.k, (a.id * 31 + k.k * 17) % 37 = 0 AS f,
         CASE WHEN (a.id * 31 + k.k * 17) % 37 = 0 THEN 100
              ELSE max(20, a.result + (a.id * 13 + k.k * 7) % 15 - 7) END AS v
  FROM attempts a, (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) k
  WHERE a.imported = 0);
WITH RECURSIVE i(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM i WHERE n < 29)
INSERT INTO daily_runs(at_utc, utc_offset_min, seconds, record, game_version)
SELECT 1796000000 + n * 30000, 60, 8 + n * 3 % 17 + n / 3, 0, '0.1.0' FROM i;
UPDATE daily_runs SET record = 1 WHERE seconds > (SELECT coalesce(max(d.seconds), 0) FROM daily_runs d WHERE d.id < daily_runs.id);
