-- Tables of frame, for SQL Server. Written by vesk_sqlserver_schema; do not edit by hand.
-- Run in the program's database; run again after an upgrade, it adds the tables and indexes that are
-- missing and changes nothing else. The program never alters a production schema.
--
-- Before running it on a database in use:
-- - Each missing index is built offline over every row its table holds, which may be years of
--   rows: while it builds, every write to that table waits (the program's saves included).
--   Run it when the warehouse does not work.
-- - A UNIQUE index is not built while its table holds two rows with the same key: its CREATE
--   fails, the batches after it still run, and that index stays missing. The query in the
--   comment above each UNIQUE index lists such rows: settle them (keep one row of each key),
--   then run the script again.

IF OBJECT_ID(N'dbo.tSYS_USER_LOGIN', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tSYS_USER_LOGIN (
        LOGIN_ID varchar(20) NOT NULL,
        NAME varchar(100) NULL,
        PASSWORD varchar(255) NULL,
        IS_ACTIVE bit NULL,
        ACL1 bit NULL,
        ACL2 bit NULL,
        ACL3 bit NULL,
        ACL4 bit NULL,
        ACL5 bit NULL,
        ACL6 bit NULL,
        ACL7 bit NULL
    );
END
GO
-- Rows with the same key: SELECT LOGIN_ID, COUNT(*) FROM dbo.tSYS_USER_LOGIN GROUP BY LOGIN_ID HAVING COUNT(*) > 1;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tSYS_USER_LOGIN') AND name = N'UX_tSYS_USER_LOGIN_LOGIN_ID')
    CREATE UNIQUE INDEX UX_tSYS_USER_LOGIN_LOGIN_ID ON dbo.tSYS_USER_LOGIN (LOGIN_ID);
GO

IF OBJECT_ID(N'dbo.tQA2_ERROR_MASTER', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_ERROR_MASTER (
        ID int IDENTITY(1,1) PRIMARY KEY,
        ERROR_DATE datetime NULL,
        SHIP_NO varchar(100) NULL,
        OUTER_BOX varchar(10) NULL,
        ERROR_MSG varchar(255) NULL,
        USER_ID varchar(20) NULL
    );
END
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_ERROR_MASTER') AND name = N'IX_tQA2_ERROR_MASTER_SHIP_NO')
    CREATE INDEX IX_tQA2_ERROR_MASTER_SHIP_NO ON dbo.tQA2_ERROR_MASTER (SHIP_NO);
GO

